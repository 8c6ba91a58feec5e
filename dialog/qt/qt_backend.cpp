/*
 * Realises dialogs as Qt windows and answers the layer's message-box and file-open requests.
 * runModal and createChild build a QtWindow, attach it to its CDialog, then initialise the dialog.
 * Windows record themselves in a dialog-to-window map through registerWindow and forgetWindow,
 * which windowOf reads to find a parent's window or a box's owner widget.
 */
#include "dialog/qt/qt_backend.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <stdexcept>
#include <utility>

#include "dialog/qt/qt_controls.h"

namespace dlg::qt {
namespace {

QMessageBox::Icon messageIcon(Icon icon) {
    switch (icon) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Stop: return QMessageBox::Critical;
    }
    // A value outside the three enumerators gets no icon.
    return QMessageBox::NoIcon;
}

// "Label (patterns)": Qt takes the patterns from the last parentheses and,
// with HideNameFilterDetails, shows the label alone. Patterns are separated
// by ';' in a filter entry and by blanks in Qt.
QString nameFilter(const FileFilter& filter) {
    // For example, label "Saves" with pattern "*.sav;*.bak" becomes "Saves (*.sav *.bak)".
    QString patterns = toQString(filter.pattern).trimmed();
    patterns.replace(u';', u' ');
    return toQString(filter.label) + QStringLiteral(" (") + patterns + u')';
}

}  // namespace

QtBackend::QtBackend(QString iconFile) : m_iconFile(std::move(iconFile)) { DropDownBelowStyle::install(); }

QtBackend::~QtBackend() = default;

const QIcon& QtBackend::programIcon() {
    // Loaded on the first call, then reused.
    if (!m_icon) m_icon = QIcon(m_iconFile);
    return *m_icon;
}

QtWindow* QtBackend::windowOf(const CDialog& dialog) const {
    auto found = m_windows.find(&dialog);
    return found == m_windows.end() ? nullptr : found->second;
}

void QtBackend::registerWindow(QtWindow& window) { m_windows[&window.dialog()] = &window; }

void QtBackend::forgetWindow(const QtWindow& window) {
    auto found = m_windows.find(&window.dialog());
    // Erases only if the entry still points at this window, so a newer window registered for the
    // same dialog stays.
    if (found != m_windows.end() && found->second == &window) m_windows.erase(found);
}

int QtBackend::runModal(CDialog& dialog) {
    // A null parent makes this window top level; it is destroyed when exec returns.
    QtWindow window(*this, dialog, nullptr, 0);
    dialog.attach(&window);
    // Runs with the window already attached, so initialise can reach it.
    dialog.initialise();
    return window.exec();
}

void QtBackend::createChild(CDialog& page, CDialog& parent, int hostId) {
    QtWindow* parentWindow = windowOf(parent);
    if (parentWindow == nullptr) throw std::logic_error("the parent dialog has no window");
    // The parent window owns the page from here on.
    QtWindow& window = parentWindow->adoptPage(std::make_unique<QtWindow>(*this, page, parentWindow, hostId));
    page.attach(&window);
    page.initialise();
}

QWidget* QtBackend::ownerWidget(const CDialog* owner) const {
    const QtWindow* window = owner != nullptr ? windowOf(*owner) : nullptr;
    // window() climbs from a page's widget to its top-level window.
    return window != nullptr ? window->widget()->window() : nullptr;
}

void QtBackend::messageBox(CDialog* owner, const std::string& text, const std::string& caption, Icon icon) {
    QMessageBox box(messageIcon(icon), toQString(caption), toQString(text), QMessageBox::Ok, ownerWidget(owner));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtBackend::openFileDialog(CDialog* owner, const FileFilter& filter) {
    // A set answer replaces the dialog entirely.
    if (fileDialogAnswer) return fileDialogAnswer(filter);
    QFileDialog dialog(ownerWidget(owner));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::ReadOnly);
    dialog.setNameFilter(nameFilter(filter));
    // Cancelling, or no selection, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    return QFile::encodeName(path).toStdString();
}

}  // namespace dlg::qt
