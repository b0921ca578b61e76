/*
 * Lists the note kinds and pairs each with its name in a table.
 */
#pragma once

#include "core/util/EnumNames.h"

namespace vocarix {

// The kind of a note of a song.
enum class ENoteType { Normal = 0, Golden = 1, Freestyle = 2, Rap = 3, RapGolden = 4 };

// A new kind needs an entry here, a prefix in GetNoteTypePrefix and its flags in Note::SetType.
template <>
struct EnumNames<ENoteType> {
    static constexpr std::string_view TypeName = "ENoteType";
    static constexpr EnumNameEntry<ENoteType> Entries[] = {
        {ENoteType::Normal, "Normal"}, {ENoteType::Golden, "Golden"},       {ENoteType::Freestyle, "Freestyle"},
        {ENoteType::Rap, "Rap"},       {ENoteType::RapGolden, "RapGolden"},
    };
};

}  // namespace vocarix
