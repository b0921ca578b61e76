/*
 * Carries the outcome of validating an input: a severity and the message to show with it.
 * Validators build it through the three factories, and a default-constructed result is the valid
 * one, with severity None and no message.
 */
#pragma once

#include <string>
#include <utility>

namespace vocarix {

enum class EValueInputDialogValidationResultSeverity { None = 0, Warning = 1, Error = 2 };

struct ValueInputDialogValidationResult {
    EValueInputDialogValidationResultSeverity Severity = EValueInputDialogValidationResultSeverity::None;
    std::string Message;

    ValueInputDialogValidationResult() = default;
    ValueInputDialogValidationResult(EValueInputDialogValidationResultSeverity severity, std::string message)
        : Severity(severity), Message(std::move(message)) {}

    static ValueInputDialogValidationResult CreateValidResult() { return {}; }
    // In TextInputDialogControl a warning disables OK, yet TrySubmitValue still accepts the value.
    static ValueInputDialogValidationResult CreateWarningResult(std::string warningMessage) {
        return {EValueInputDialogValidationResultSeverity::Warning, std::move(warningMessage)};
    }
    static ValueInputDialogValidationResult CreateErrorResult(std::string errorMessage) {
        return {EValueInputDialogValidationResultSeverity::Error, std::move(errorMessage)};
    }
};

}  // namespace vocarix
