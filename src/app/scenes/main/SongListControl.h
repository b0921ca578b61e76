#pragma once

#include <QPointer>
#include <QStringList>

#include "app/network/SongListEvent.h"
#include "app/scenes/main/SongListLines.h"
#include "core/reactive/Subscription.h"

class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;

namespace vocarix {

class Injector;
class SongListRequestor;

// The song view: the game's songs as one line each, sorted by artist and filtered by the search
// field while the user types. The list is asked for when the view is opened, until one answer held
// the complete library. The lines are the rows of a list view, which lays out and paints only the
// rows on screen, so a library of tens of thousands of songs stays smooth while typing.
class SongListControl {
public:
    explicit SongListControl(SongListRequestor& songListRequestor);
    ~SongListControl();

    void Inject(Injector& injector);
    // Subscribes to the requestor's events and to the search field.
    void OnInjectionFinished();

    // Asks for the list unless a complete one was received: "Loading song list..." until the answer.
    void ShowSongList();
    void HandleSongListEvent(const SongListEvent& songListEvent);
    // The lines of the last received songs for the search text.
    void UpdateSongList();
    // Empties the search field (which shows the whole list again).
    void ClearSearchText();
    // The search hint in the current language.
    void UpdateTranslation();

    QStringList GetLines() const;

private:
    void OnSearchTextChanged();
    void SetLines(const QStringList& lines);

    SongListRequestor& songListRequestor;
    SongListLines songListLines;
    QPointer<QLineEdit> songSearchTextField;
    QPointer<QLabel> songSearchHint;
    QPointer<QListView> songListView;
    QStringListModel* songListModel = nullptr;
    Subscription songListEventSubscription;
};

}  // namespace vocarix
