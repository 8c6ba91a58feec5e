/*
 * QtWindow turns a CDialog's template into Qt widgets and lets the layer read and change them by
 * control id. A top-level window gets a ModalFrame whose Enter, Esc, close box, Tab keys and
 * dropped files call back into the dialog. A page is a hidden plain QWidget inside its parent's
 * host control. The constructor builds the controls in template order, keeps each one that has an
 * id in a map with its template entry, and registers with the backend. exec runs the frame's loop
 * until end stores a result and closes it, and the pages a window adopts are destroyed before its
 * frame.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>
#include <utility>

#include "dialog/qt/qt_backend.h"
#include "dialog/qt/qt_controls.h"
#include "dialog/screen_reader.h"

namespace dlg::qt {
namespace {

// CustomizeWindowHint makes the title bar show only the hints listed, so there is no minimise or
// maximise button. The fixed size is the template's client rectangle in pixels for these base
// units.
std::unique_ptr<QDialog> createFrame(const DialogTemplate& dialog, BaseUnits units, ModalFrame::Keys keys,
                                     ModalFrame::FilesDropped filesDropped) {
    auto frame = std::make_unique<ModalFrame>(std::move(keys), std::move(filesDropped));
    frame->setWindowTitle(toQString(dialog.caption));
    frame->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    const Rect client = DialogScale{units}.rectOf(dialog);
    frame->setFixedSize(client.width(), client.height());
    return frame;
}

// The widget that takes the keyboard for a control: a tab control's tabs.
QWidget* focusTarget(QWidget* control) { return control->focusProxy() != nullptr ? control->focusProxy() : control; }

}  // namespace

// Base units come from the dialog font before any control exists, because every control's pixel
// rectangle is computed from them. Enter that reaches the frame itself, not a watched control, is
// reported with IDC_STATIC.
QtWindow::QtWindow(QtBackend& backend, CDialog& dialog, QtWindow* parent, int hostId)
    : m_backend(backend), m_dialog(dialog), m_parent(parent) {
    const DialogTemplate& t = dialog.Template();
    const QFont font = dialogFont(t);
    m_units = baseUnitsOf(font);
    if (parent == nullptr) {
        m_frame = createFrame(t, m_units,
                              {[this] { m_dialog.keyEnter(IDC_STATIC); }, [this] { m_dialog.keyEscape(); },
                               [this] { m_dialog.closeBox(); }, [this](TabKey key) { tabPressed(key); }},
                              [this](const std::vector<std::string>& paths) { m_dialog.filesDropped(paths); });
        m_widget = m_frame.get();
    } else {
        // control() returns null, not throwing, for an unknown id or a static one, since statics
        // are not in the id map.
        QWidget* host = parent->control(hostId);
        if (host == nullptr) throw std::out_of_range("no host control " + std::to_string(hostId));
        // The page starts hidden and covers the whole host until the layer places and shows it.
        m_widget = new QWidget(host);
        m_widget->setGeometry(host->rect());
        m_widget->hide();
    }
    // The font is set before the controls are created, so the child widgets inherit it.
    m_widget->setFont(font);
    realiseControls();
    m_backend.registerWindow(*this);
}

// The window is forgotten first, so the backend no longer reaches it. The dialog is detached only
// if it is still attached to this window. Pages go before the frame, while the widgets that hold
// theirs still exist.
QtWindow::~QtWindow() {
    m_backend.forgetWindow(*this);
    if (m_dialog.window() == this) m_dialog.attach(nullptr);
    m_pages.clear();
    m_frame.reset();
}

// The router is parented to the window's widget, so Qt deletes it with the window.
// m_inTemplateOrder gets every widget, statics included, so a template index maps to its widget.
// The label index from screenReaderLabel is always the previous entry and a Static, so it is
// already created and the QLabel cast holds.
void QtWindow::realiseControls() {
    auto* keys = new KeyRouter(
        m_widget, [this](int focusedId) { m_dialog.keyEnter(focusedId); }, [this] { m_dialog.keyEscape(); });
    std::vector<QWidget*> frames;
    const DialogTemplate& t = m_dialog.Template();
    const QFont valueFont = dataFont(t);
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        QWidget* widget = createControl(c, m_widget, m_units, valueFont, [this, id = c.id] { m_dialog.mouseDown(id); });
        m_inTemplateOrder.push_back(widget);
        if (c.kind == ControlKind::GroupBox) frames.push_back(widget);
        // Qt reports a label's buddy as labelled by the label. (The labels show
        // no mnemonics, which a buddy would also serve.)
        if (const auto label = screenReaderLabel(t, i))
            static_cast<QLabel*>(m_inTemplateOrder[*label])->setBuddy(widget);
        // Statics are left out of the id map and its signals, so entry() throws for them. A
        // repeated id replaces the earlier map entry.
        if (c.id == IDC_STATIC) continue;
        Control& control = m_controls[c.id];
        control = {&c, widget};
        connectControl(control);
        // The watch goes on the focus target, so a tab control's keys are caught on its tab bar.
        if (takesFocus(c.kind)) keys->watch(focusTarget(widget), c.id, (c.styles & style::Digits) != 0);
    }
    // Frames are drawn behind the controls inside them, which are their siblings.
    for (QWidget* frame : frames) frame->lower();
}

// Connections use m_widget as their context, so they end when the window's widget is destroyed.
void QtWindow::connectControl(Control& control) {
    const int id = control.source->id;
    if (reportsClicks(control.source->kind)) {
        QObject::connect(static_cast<QAbstractButton*>(control.widget), &QAbstractButton::clicked, m_widget,
                         [this, id] { m_dialog.command(id); });
    }
    if (control.source->kind == ControlKind::TabControl) {
        QObject::connect(static_cast<TabHost*>(control.widget)->bar(), &QTabBar::currentChanged, m_widget,
                         [this, id] { m_dialog.tabChanged(id); });
    }
}

// The page lives on the heap, so the returned reference stays valid as m_pages grows.
QtWindow& QtWindow::adoptPage(std::unique_ptr<QtWindow> page) {
    m_pages.push_back(std::move(page));
    return *m_pages.back();
}

// Throws out_of_range for any id not in the map, IDC_STATIC included. The non-const overload below
// reuses this one.
const QtWindow::Control& QtWindow::entry(int id) const {
    auto found = m_controls.find(id);
    if (found == m_controls.end()) throw std::out_of_range("no control " + std::to_string(id));
    return found->second;
}

QtWindow::Control& QtWindow::entry(int id) { return const_cast<Control&>(std::as_const(*this).entry(id)); }

QWidget* QtWindow::control(int id) const {
    auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second.widget;
}

// Covers statics too, which have no map entry; past the end it gives null.
QWidget* QtWindow::controlAt(std::size_t templateIndex) const {
    return templateIndex < m_inTemplateOrder.size() ? m_inTemplateOrder[templateIndex] : nullptr;
}

// Null for an unknown id or a control that is not a tab control, so focusedTab then gives -1 and
// selectTab does nothing.
QTabBar* QtWindow::tabBar(int id) const {
    auto found = m_controls.find(id);
    if (found == m_controls.end() || found->second.source->kind != ControlKind::TabControl) return nullptr;
    return static_cast<TabHost*>(found->second.widget)->bar();
}

// Only a top-level window has a frame to run. If end stored a result before exec, for example
// while initialising, the loop is skipped and that result is returned; IDCANCEL is returned where
// no result was stored.
int QtWindow::exec() {
    if (!m_result) {
        m_running = true;
        // Once the window is on the screen, as the loop's first event.
        QMetaObject::invokeMethod(
            m_frame.get(), [this] { m_dialog.shown(); }, Qt::QueuedConnection);
        m_frame->exec();
        m_running = false;
    }
    return m_result.value_or(IDCANCEL);
}

void QtWindow::tabPressed(TabKey key) { m_dialog.keyTab(key); }

// Lists, tab controls and rules ignore text. A label goes through setLabelText, so a one-line
// label grows to fit.
void QtWindow::setText(int id, const std::string& text) {
    const Control& c = entry(id);
    switch (c.source->kind) {
        case ControlKind::Edit: static_cast<QLineEdit*>(c.widget)->setText(toQString(text)); break;
        case ControlKind::Static:
            setLabelText(*static_cast<QLabel*>(c.widget), *c.source, m_units, toQString(text));
            break;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::CheckBox: static_cast<QAbstractButton*>(c.widget)->setText(toQString(text)); break;
        case ControlKind::GroupBox: static_cast<QGroupBox*>(c.widget)->setTitle(toQString(text)); break;
        case ControlKind::DropDownList:
        case ControlKind::TabControl:
        case ControlKind::Rule: break;
    }
}

// A list gives its selected row's text, which is empty when no row is selected; tab controls and
// rules give an empty string.
std::string QtWindow::text(int id) const {
    const Control& c = entry(id);
    switch (c.source->kind) {
        case ControlKind::Edit: return static_cast<QLineEdit*>(c.widget)->text().toStdString();
        case ControlKind::Static: return static_cast<QLabel*>(c.widget)->text().toStdString();
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::CheckBox: return static_cast<QAbstractButton*>(c.widget)->text().toStdString();
        case ControlKind::GroupBox: return static_cast<QGroupBox*>(c.widget)->title().toStdString();
        case ControlKind::DropDownList: return static_cast<QComboBox*>(c.widget)->currentText().toStdString();
        case ControlKind::TabControl:
        case ControlKind::Rule: break;
    }
    return {};
}

void QtWindow::setEnabled(int id, bool enabled) { entry(id).widget->setEnabled(enabled); }

// The control's own state, whatever its window's.
bool QtWindow::isEnabled(int id) const { return !entry(id).widget->testAttribute(Qt::WA_ForceDisabled); }

// qobject_cast leaves non-buttons unchanged, and isChecked reports false for them.
void QtWindow::setChecked(int id, bool checked) {
    if (auto* box = qobject_cast<QAbstractButton*>(entry(id).widget)) box->setChecked(checked);
}

bool QtWindow::isChecked(int id) const {
    const auto* box = qobject_cast<const QAbstractButton*>(entry(id).widget);
    return box != nullptr && box->isChecked();
}

// A list starts with no row selected, although Qt selects the first row added.
void QtWindow::addRows(int id, std::span<const std::string_view> rows) {
    // wasEmpty is read before adding. For example, 3 rows added to an empty list would leave Qt on
    // row 0, and this resets it to -1; rows added to a list that already had rows keep its
    // selection.
    auto* list = static_cast<QComboBox*>(entry(id).widget);
    const bool wasEmpty = list->count() == 0;
    QStringList items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string_view row : rows) items.append(toQString(row));
    list->addItems(items);
    if (wasEmpty) list->setCurrentIndex(-1);
}

int QtWindow::rowCount(int id) const { return static_cast<QComboBox*>(entry(id).widget)->count(); }

void QtWindow::setSelectedRow(int id, int row) { static_cast<QComboBox*>(entry(id).widget)->setCurrentIndex(row); }

int QtWindow::selectedRow(int id) const { return static_cast<QComboBox*>(entry(id).widget)->currentIndex(); }

void QtWindow::focus(int id) { focusTarget(entry(id).widget)->setFocus(Qt::OtherFocusReason); }

// The window's focus widget is the one it gives the focus back to when it is
// active again, as after a message box.
int QtWindow::focusedControl() const {
    // window() is the frame for pages too, so this also finds a page's focused control. No focus,
    // or focus on a static, gives IDC_STATIC.
    const QWidget* focused = m_widget->window()->focusWidget();
    for (const auto& [id, control] : m_controls) {
        if (focused != nullptr && focusTarget(control.widget) == focused) return id;
    }
    return IDC_STATIC;
}

void QtWindow::selectAllText(int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(entry(id).widget)) edit->selectAll();
}

void QtWindow::insertTab(int id, int index, const std::string& title) {
    static_cast<TabHost*>(entry(id).widget)->insertTab(index, toQString(title));
}

Rect QtWindow::tabClientRect(int id) const { return static_cast<TabHost*>(entry(id).widget)->clientRect(); }

Rect QtWindow::tabItemRect(int id, int index) const { return static_cast<TabHost*>(entry(id).widget)->itemRect(index); }

int QtWindow::focusedTab(int id) const {
    const QTabBar* bar = tabBar(id);
    return bar != nullptr ? bar->currentIndex() : -1;
}

void QtWindow::selectTab(int id, int index) {
    if (QTabBar* bar = tabBar(id)) bar->setCurrentIndex(index);
}

void QtWindow::show(Visibility visibility) { m_widget->setVisible(visibility == Visibility::Shown); }

// raise puts the page above its host's other children, other pages included.
void QtWindow::place(const Rect& pixels) {
    m_widget->setGeometry(pixels.left, pixels.top, pixels.width(), pixels.height());
    m_widget->raise();
}

// Icon ids other than the program's are ignored.
void QtWindow::setIcon(int iconId) {
    if (iconId == kProgramIconId) m_widget->setWindowIcon(m_backend.programIcon());
}

// A top-level window closes; a page, like a modeless dialog that ends, hides.
void QtWindow::end(int result) {
    // The result is stored first, so an exec that has not started yet returns it without running.
    // A top-level window that is not running only keeps the result.
    m_result = result;
    if (!isTopLevel()) {
        m_widget->hide();
    } else if (m_running) {
        m_frame->done(result);
    }
}

}  // namespace dlg::qt
