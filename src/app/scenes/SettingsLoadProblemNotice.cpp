/*
 * Collects the load and save problems into one text and, if there is any, puts a closable banner
 * into the layout's root element. It runs once injection has finished and creates nothing when
 * there is no problem or no layout document.
 */
#include "app/scenes/SettingsLoadProblemNotice.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "app/R/UssClasses.h"
#include "app/common/CommonSceneObjectsBinder.h"
#include "app/settings/SettingsManager.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

namespace {

// Clicking hides the label without deleting it, so the pointer kept by the notice stays usable
// while the root lives.
class ClosingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        hide();
        event->accept();
    }
};

}  // namespace

void SettingsLoadProblemNotice::OnInjectionFinished() {
    // Both problems can come together: an unreadable file that cannot be replaced either.
    std::string problems;
    for (const auto* problem : {&SettingsManager::GetLoadProblem(), &SettingsManager::GetSaveProblem()}) {
        if (*problem) {
            // Two problems are separated by a blank line; a single one stands alone.
            problems += (problems.empty() ? "" : "\n\n") + **problem;
        }
    }
    LayoutDocument* document = CommonSceneObjectsBinder::GetLayoutDocument();
    if (problems.empty() || document == nullptr) {
        return;
    }
    QWidget& root = document->GetRootElement();
    // The root element is the parent and deletes the label.
    label = new ClosingLabel(QString::fromStdString(problems), &root);
    label->setObjectName(ElementName);
    label->setWordWrap(true);
    label->setToolTip("Click to close");
    StyleClasses::Add(*label, R::UssClasses::warningBanner);
    // In a box layout the banner takes the top row and moves the rest down; otherwise it lies over
    // the content as a strip 80 pixels high.
    if (auto* boxLayout = qobject_cast<QBoxLayout*>(root.layout())) {
        boxLayout->insertWidget(0, label);
    } else {
        label->setGeometry(0, 0, root.width(), 80);
        label->raise();
    }
    label->show();
}

}  // namespace vocarix
