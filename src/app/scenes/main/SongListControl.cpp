/*
 * Connects the song list requestor and the search field to the rows of a list view. A successful
 * song event and a changed search text both end in UpdateSongList, which gets the filtered lines
 * from songListLines and passes them to the model through SetLines. Inject must precede the other
 * calls, since it finds the widgets and creates the model.
 */
#include "app/scenes/main/SongListControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

#include "app/R/Messages.h"
#include "app/R/UxmlNames.h"
#include "app/network/SongListRequestor.h"
#include "app/scenes/main/SongLineDelegate.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"
#include "engine/ui/ElementExtensions.h"

namespace vocarix {

SongListControl::SongListControl(SongListRequestor& songListRequestor) : songListRequestor(songListRequestor) {}

SongListControl::~SongListControl() = default;

void SongListControl::Inject(Injector& injector) {
    namespace N = R::UxmlNames;
    songSearchTextField = &injector.GetElement<QLineEdit>(N::songSearchTextField);
    songSearchHint = &injector.GetElement<QLabel>(N::songSearchHint);
    songListView = &injector.GetElement<QListView>(N::songListView);
    // The model belongs to the view; artists and titles are plain text in a list view's rows.
    songListModel = new QStringListModel(songListView);
    songListView->setModel(songListModel);
    // A view does not take ownership of its delegate, so the view is made its parent and deletes
    // it.
    songListView->setItemDelegate(new SongLineDelegate(songListView));
    songListView->setTextElideMode(Qt::ElideNone);
}

void SongListControl::OnInjectionFinished() {
    songListEventSubscription = songListRequestor.SongListEventStream().Subscribe(
        [this](const SongListEvent& songListEvent) { HandleSongListEvent(songListEvent); });
    QObject::connect(songSearchTextField, &QLineEdit::textChanged, songSearchTextField,
                     [this](const QString&) { OnSearchTextChanged(); });
    // The signal reports only later changes, so the hint's visibility for the text already in the
    // field is set here.
    ElementExtensions::SetVisibleByDisplay(*songSearchHint, songSearchTextField->text().isEmpty());
}

void SongListControl::ShowSongList() {
    if (songListRequestor.SuccessfullyLoadedAllSongs()) {
        return;
    }
    // The loading line is set before the request, so an answer that arrives during the call is not
    // overwritten by it.
    SetLines({SongListLines::LoadingSongListText});
    songListRequestor.RequestSongList();
}

// An empty message means success, and the songs are then read from the requestor, not from the
// event. An error takes the place of all rows until the next update, which typing in the search
// field also triggers.
void SongListControl::HandleSongListEvent(const SongListEvent& songListEvent) {
    if (songListEvent.ErrorMessage.empty()) {
        UpdateSongList();
        return;
    }
    SetLines({QString::fromStdString(songListEvent.ErrorMessage)});
}

void SongListControl::UpdateSongList() {
    // The prepared order is reused as long as the requestor holds the same list.
    if (songListLines.GetLoadedSongsDto() != songListRequestor.GetLoadedSongsDto()) {
        songListLines.SetLoadedSongsDto(songListRequestor.GetLoadedSongsDto());
    }
    SetLines(songListLines.Lines(songSearchTextField->text()));
}

void SongListControl::ClearSearchText() {
    // If the field held text, this emits textChanged, and OnSearchTextChanged then refreshes hint
    // and rows. An empty field emits nothing and the rows stay as they are.
    songSearchTextField->setText(QString());
}

void SongListControl::OnSearchTextChanged() {
    ElementExtensions::SetVisibleByDisplay(*songSearchHint, songSearchTextField->text().isEmpty());
    UpdateSongList();
}

void SongListControl::UpdateTranslation() {
    // The two translated names are joined first, because the hint's text takes them as the single
    // value "properties".
    const std::string properties = TranslationManager::GetTranslation(R::Messages::songProperty_artist) + ", " +
                                   TranslationManager::GetTranslation(R::Messages::songProperty_title);
    songSearchHint->setText(QString::fromStdString(TranslationManager::GetTranslation(
        R::Messages::songSelectScene_searchTextFieldHint, "properties", properties)));
}

void SongListControl::SetLines(const QStringList& lines) {
    // Replacing the strings resets the model, which drops the selection; the list then starts at
    // the first of the new lines.
    songListModel->setStringList(lines);
    songListView->scrollToTop();
}

QStringList SongListControl::GetLines() const {
    return songListModel->stringList();
}

}  // namespace vocarix
