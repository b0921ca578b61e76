// The song view with a large library (20,000 songs): preparing a received list (artist order by
// the root collation), filtering it per keystroke, and showing the lines, once in the app's list
// view (rows laid out and painted on demand) and once as one label per song in a layout, the form
// that rebuilds every line on every keystroke. Run from a Release build, offscreen:
//     QT_QPA_PLATFORM=offscreen build-release/bin/song_list_bench
//
// Counter: on the list view rows, labels_x says how many times faster than the labels the same
// lines are shown (timed in the same run).
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/scenes/main/SongLineDelegate.h"
#include "app/scenes/main/SongListLines.h"
#include "core/json/JsonConverter.h"
#include "core/network/SongListResponseReader.h"
#include "engine/ui/LayoutDocument.h"

using namespace vocarix;

namespace {

constexpr int SongCount = 20000;

std::shared_ptr<const LoadedSongsDto> Library() {
    static const std::shared_ptr<const LoadedSongsDto> library = [] {
        static const std::array<const char*, 12> artistWords = {"The",   "Velvet", "Neon",  "Über",  "Señor", "little",
                                                                "Lions", "Hearts", "Wölfe", "Niños", "Band",  "Choir"};
        static const std::array<const char*, 12> titleWords = {"Love",  "Night", "Fire", "Liebe", "Corazón", "Été",
                                                               "Dance", "Blue",  "Gold", "Home",  "Rain",    "Stars"};
        std::uint64_t state = 7;
        auto next = [&state] {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<std::size_t>(state >> 33);
        };
        auto dto = std::make_shared<LoadedSongsDto>();
        dto->IsSongScanFinished = true;
        for (int i = 0; i < SongCount; ++i) {
            SongDto song;
            song.Artist = std::string(artistWords[next() % 12]) + " " + artistWords[next() % 12];
            song.Title = std::string(titleWords[next() % 12]) + " " + titleWords[next() % 12];
            dto->SongList.push_back(song);
        }
        dto->SongCount = SongCount;
        return dto;
    }();
    return library;
}

const SongListLines& PreparedLines() {
    static SongListLines lines = [] {
        SongListLines prepared;
        prepared.SetLoadedSongsDto(Library());
        return prepared;
    }();
    return lines;
}

// The searches a person types: nothing (every song), two letters, a word.
const std::array<QString, 3> Searches = {QString(), QString("lo"), QString("corazón")};

double TimeListView(QListView& view, QStringListModel& model, const QStringList& lines) {
    const auto start = std::chrono::steady_clock::now();
    model.setStringList(lines);
    view.doItemsLayout();
    view.viewport()->repaint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double TimeLabels(QWidget& content, QVBoxLayout& layout, const QStringList& lines) {
    const auto start = std::chrono::steady_clock::now();
    while (QLayoutItem* item = layout.takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& line : lines) {
        auto* label = new QLabel(line, &content);
        label->setWordWrap(true);
        label->setContentsMargins(0, 0, 0, 20);
        layout.addWidget(label);
    }
    layout.activate();
    content.repaint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadSongListResponse(benchmark::State& state) {
    const std::string body = JsonConverter::ToJson(*Library());
    for (auto _ : state) {
        benchmark::DoNotOptimize(SongListResponseReader::Read(body));
    }
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ReadSongListResponse)->Unit(benchmark::kMillisecond);

void BM_PrepareSongList(benchmark::State& state) {
    for (auto _ : state) {
        SongListLines lines;
        lines.SetLoadedSongsDto(Library());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_PrepareSongList)->Unit(benchmark::kMillisecond);

void BM_FilterSongList(benchmark::State& state) {
    const QString& search = Searches[static_cast<std::size_t>(state.range(0))];
    std::size_t lineCount = 0;
    for (auto _ : state) {
        const QStringList lines = PreparedLines().Lines(search);
        lineCount = static_cast<std::size_t>(lines.size());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lineCount);
}
BENCHMARK(BM_FilterSongList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Shows the lines of a search in the list view, with the labels timed alongside for the ratio.
void BM_ShowLinesInListView(benchmark::State& state) {
    const QStringList lines = PreparedLines().Lines(Searches[static_cast<std::size_t>(state.range(0))]);
    // The song view as the app has it: the style sheets, the element name, the line delegate.
    QWidget screen;
    screen.setObjectName("mainScene");
    screen.setStyleSheet(QString::fromStdString(LayoutDocument::ReadStyleSheets(
        {VOCARIX_SOURCE_DIR "/resources/styles/theme.qss", VOCARIX_SOURCE_DIR "/resources/styles/main.qss"})));
    auto* viewElement = new QListView(&screen);
    QListView& view = *viewElement;
    view.setObjectName("songListView");
    QStringListModel model;
    view.setModel(&model);
    view.setItemDelegate(new SongLineDelegate(&view));
    view.setWordWrap(true);
    view.setUniformItemSizes(false);
    view.setLayoutMode(QListView::Batched);
    screen.resize(360, 640);
    view.resize(360, 640);
    screen.show();

    QScrollArea scrollArea;
    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    scrollArea.setWidgetResizable(true);
    scrollArea.setWidget(content);
    scrollArea.resize(360, 640);
    scrollArea.show();

    double listViewSeconds = 0;
    double labelSeconds = 0;
    for (auto _ : state) {
        const double seconds = TimeListView(view, model, lines);
        state.SetIterationTime(seconds);
        listViewSeconds += seconds;
        state.PauseTiming();
        labelSeconds += TimeLabels(*content, *layout, lines);
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["labels_x"] = listViewSeconds > 0 ? labelSeconds / listViewSeconds : 0;
}
BENCHMARK(BM_ShowLinesInListView)->DenseRange(0, 2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
