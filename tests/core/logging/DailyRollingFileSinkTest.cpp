/*
 * Runs the daily log file sink against a temporary folder and inspects the files it leaves behind.
 * Events carry fixed local times, so a change of day needs no waiting: the time in the event picks
 * the file. The fixture builds the sink, can plant files of earlier runs and reads back names and
 * contents. The tests cover naming, appending, the number of files kept, the size limit per day
 * and a folder that cannot be created.
 */
#include "core/logging/DailyRollingFileSink.h"

#include "core/logging/OutputTemplateFormatter.h"
#include "core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace vocarix;
using namespace vocarix::testing;

namespace {

class DailyRollingFileSinkTest : public ::testing::Test {
protected:
    // The template writes the message and a line feed only, so tests can count bytes exactly: a
    // message of 39 characters takes 40.
    std::unique_ptr<DailyRollingFileSink> CreateSink(
        std::uint64_t fileSizeLimitInBytes = DailyRollingFileSink::DefaultFileSizeLimitInBytes) {
        return std::make_unique<DailyRollingFileSink>(
            basePath, std::make_shared<OutputTemplateFormatter>("{Message}{NewLine}"),
            DailyRollingFileSink::DefaultRetainedFileCountLimit, fileSizeLimitInBytes);
    }

    // A set makes the result independent of the order in which the directory is listed. The
    // iterator throws if the folder does not exist, so call this after a file was created.
    std::set<std::string> FileNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(logFolder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string FileText(const std::string& fileName) const { return ReadFile(logFolder / fileName); }

    void CreateFile(const std::string& fileName, const std::string& text = "old\n") const {
        std::filesystem::create_directories(logFolder);
        // Binary mode keeps line feeds as they are, and the temporary stream closes at the end of
        // the statement, so the text is on disk before a sink opens the file.
        std::ofstream(logFolder / fileName, std::ios::binary) << text;
    }

    // Must stay the first of the three: members are initialised in order of declaration, and both
    // paths are built from this one.
    TemporaryFolder dataFolder;
    std::filesystem::path logFolder = dataFolder.path / "Logs";
    std::filesystem::path basePath = logFolder / "App.log";
};

TEST_F(DailyRollingFileSinkTest, WritesEachEventIntoTheFileOfItsLocalDay) {
    auto sink = CreateSink();
    sink->Emit(MakeEvent(ELogEventLevel::Information, "late on the 5th", LocalTime(2024, 3, 5, 23, 59, 59, 999)));
    sink->Emit(MakeEvent(ELogEventLevel::Information, "early on the 6th", LocalTime(2024, 3, 6, 0, 0, 0)));
    // Goes back in time on purpose: the older event still gets the file of its own day.
    sink->Emit(MakeEvent(ELogEventLevel::Information, "new year's eve", LocalTime(1999, 12, 31)));

    EXPECT_EQ(FileNames(), (std::set<std::string>{"App20240305.log", "App20240306.log", "App19991231.log"}));
    // The sink is still alive here, so an event must be readable from the file as soon as Emit
    // returns.
    EXPECT_EQ(FileText("App20240305.log"), "late on the 5th\n");
    EXPECT_EQ(FileText("App20240306.log"), "early on the 6th\n");
    EXPECT_EQ(DailyRollingFileSink::GetFilePathForTime(basePath, LocalTime(2024, 3, 5)), logFolder / "App20240305.log");
}

TEST_F(DailyRollingFileSinkTest, AppendsToTheDaysFileOfAnEarlierRunUnchangedAsUtf8) {
    CreateFile("App20240305.log", "earlier run\n");
    auto sink = CreateSink();
    // The expected text has no byte order mark, neither at the start nor between the old and the
    // new content.
    sink->Emit(MakeEvent(ELogEventLevel::Information, "Grüße, 歌", LocalTime(2024, 3, 5)));
    EXPECT_EQ(FileText("App20240305.log"), "earlier run\nGrüße, 歌\n");
}

TEST_F(DailyRollingFileSinkTest, KeepsTheNewestFiveFilesWhenADayStarts) {
    // Near misses of the name pattern: no date, another prefix, seven digits instead of eight,
    // another extension. They must be neither deleted nor counted.
    const std::vector<std::string> unrelated = {"App.log", "Other20240101.log", "App2024010.log", "App20240101.txt"};
    for (const std::string& fileName : unrelated) {
        CreateFile(fileName);
    }
    auto sink = CreateSink();
    std::vector<std::string> dayFiles;
    for (int day = 1; day <= 8; ++day) {
        sink->Emit(MakeEvent(ELogEventLevel::Information, "day " + std::to_string(day), LocalTime(2024, 2, day)));
        // A second event on the same day must reuse the file and not trigger another removal.
        sink->Emit(MakeEvent(ELogEventLevel::Information, "again", LocalTime(2024, 2, day, 18)));
        dayFiles.push_back("App202402" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".log");

        std::set<std::string> expected(unrelated.begin(), unrelated.end());
        // The limit of five includes the file just started. After day 8 the index is 8 - 5 = 3, so
        // the files of days 4 to 8 remain.
        const std::size_t keptFrom = dayFiles.size() > 5 ? dayFiles.size() - 5 : 0;
        expected.insert(dayFiles.begin() + static_cast<std::ptrdiff_t>(keptFrom), dayFiles.end());
        // Stops at the first wrong day, as later days would only repeat the error.
        ASSERT_EQ(FileNames(), expected) << "after day " << day;
    }
    EXPECT_EQ(FileText("App20240208.log"), "day 8\nagain\n");
}

TEST_F(DailyRollingFileSinkTest, DeletesSurplusFilesOfEarlierRunsAtStartUp) {
    // Eight old files plus the new one make nine; the four oldest go, which leaves January 5 to 8
    // and the new day.
    for (int day = 1; day <= 8; ++day) {
        CreateFile("App2023010" + std::to_string(day) + ".log");
    }
    auto sink = CreateSink();
    sink->Emit(MakeEvent(ELogEventLevel::Information, "started", LocalTime(2024, 3, 5)));

    EXPECT_EQ(FileNames(), (std::set<std::string>{"App20230105.log", "App20230106.log", "App20230107.log",
                                                  "App20230108.log", "App20240305.log"}));
}

TEST_F(DailyRollingFileSinkTest, DropsTheRestOfTheDayOnceAnEventDoesNotFitTheSizeLimit) {
    const std::string fortyBytes = std::string(39, 'a');  // plus the line feed
    // Two events fill 80 of 100 bytes and the third would reach 120, so it is dropped. The "b"
    // needs only 2 bytes and would fit, but the day is already closed, so the file does not end
    // with a gap in the middle of the log.
    auto sink = CreateSink(100);
    sink->Emit(MakeEvent(ELogEventLevel::Information, fortyBytes, LocalTime(2024, 3, 5, 8)));
    sink->Emit(MakeEvent(ELogEventLevel::Information, fortyBytes, LocalTime(2024, 3, 5, 9)));
    sink->Emit(MakeEvent(ELogEventLevel::Information, fortyBytes, LocalTime(2024, 3, 5, 10)));
    sink->Emit(MakeEvent(ELogEventLevel::Information, "b", LocalTime(2024, 3, 5, 11)));
    EXPECT_EQ(FileText("App20240305.log"), fortyBytes + "\n" + fortyBytes + "\n");

    // A new day starts with an empty file and accepts events again.
    sink->Emit(MakeEvent(ELogEventLevel::Information, "next day", LocalTime(2024, 3, 6)));
    EXPECT_EQ(FileText("App20240306.log"), "next day\n");
}

TEST_F(DailyRollingFileSinkTest, AFileFilledByAnEarlierRunStaysAtItsSize) {
    // 99 characters and the line feed fill the limit exactly. Even an empty message needs one more
    // byte, so the size found on disk must count from the start.
    CreateFile("App20240305.log", std::string(99, 'x') + "\n");
    auto sink = CreateSink(100);
    sink->Emit(MakeEvent(ELogEventLevel::Information, "", LocalTime(2024, 3, 5)));
    EXPECT_EQ(std::filesystem::file_size(logFolder / "App20240305.log"), 100u);
}

TEST_F(DailyRollingFileSinkTest, AnUnwritableFolderIsReportedWithoutThrowing) {
    std::filesystem::create_directories(dataFolder.path);
    // A regular file takes the folder's name, so the log folder cannot be created.
    std::ofstream(dataFolder.path / "Logs") << "a file where the folder should be";
    auto sink = CreateSink();
    EXPECT_NO_THROW(sink->Emit(MakeEvent(ELogEventLevel::Information, "lost", LocalTime(2024, 3, 5))));
    // The second call checks that the sink can still be used after the first failure.
    EXPECT_NO_THROW(sink->Emit(MakeEvent(ELogEventLevel::Information, "lost too", LocalTime(2024, 3, 5))));
}

}  // namespace
