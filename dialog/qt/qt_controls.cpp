#include "dialog/qt/qt_controls.h"

#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <algorithm>
#include <utility>

#include "dialog/screen_reader.h"

namespace dlg::qt {
namespace {

// The local files a drag carries, as paths in the file system's encoding, in
// the order the drag gives them; remote addresses are left out.
std::vector<std::string> localFiles(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

constexpr int kPointSizeFallback = 9;
// The fonts asked for after the template's own: its usual name, then a CJK
// font found on Linux whose 9-point base units are the same 6 × 12.
const QStringList kFallbackFamilies{QStringLiteral("SimSun"), QStringLiteral("宋体"),
                                    QStringLiteral("WenQuanYi Zen Hei Sharp")};
// A CJK face with half-width Latin letters and digits whose zero is plain, as
// the dialog font's is (WenQuanYi Zen Hei Mono, the same typeface as the
// dialog's fallback, slashes its zero).
const QStringList kDataFallbackFamilies{QStringLiteral("SimSun"), QStringLiteral("宋体"),
                                        QStringLiteral("Noto Sans Mono CJK SC")};
// The native drop-down list's parts, in pixels at 96 dots per inch.
constexpr int kListFrame = 2;
constexpr int kListButtonWidth = 17;
constexpr int kListTextMargin = 1;
// Tabs start this far in from the control's left edge, as the native control draws them.
constexpr int kTabInset = 2;

bool has(const ControlTemplate& control, unsigned style) { return (control.styles & style) != 0; }

QWidget* createButton(const ControlTemplate& control, QWidget* parent) {
    auto* button = new QPushButton(toQString(control.text), parent);
    button->setAutoDefault(false);
    button->setDefault(control.kind == ControlKind::DefPushButton);
    return button;
}

QWidget* createEdit(const ControlTemplate& control, QWidget* parent, const QFont& valueFont) {
    auto* edit = new QLineEdit(toQString(control.text), parent);
    edit->setFont(valueFont);
    // A drop on a box is a drop on the window (ModalFrame), as in the
    // desktop's own edit boxes, which take no dragged text.
    edit->setAcceptDrops(false);
    if (has(control, style::RightAlign)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (has(control, style::ReadOnly)) edit->setReadOnly(true);
    if (has(control, style::Digits)) {
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);  // composed text would bypass the key filter
    }
    return edit;
}

// A list as screen readers hear it: named by its accessible name, with the
// selected row as its value and as its text (Debian 12's Qt carries no value
// text over AT-SPI, only numbers, and no selection interface: a reader finds
// the row in the list's text and as the selected one of the popup's rows),
// and expanded or collapsed as its popup is open or closed. Qt on Unix
// reports the selected row as a list's name instead (and leaves the naming to
// a label's relation), which would hide the name the list is given. The
// popup's rows are its one child, as in Qt's own.
class DropDownListAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DropDownListAccessible(NativeDropDownList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        const QString name = list()->accessibleName();
        if (t == QAccessible::Name && !name.isEmpty()) return name;
        if (t == QAccessible::Name || t == QAccessible::Value) return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->isOpen();
        state.collapsed = !state.expanded;
        return state;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }
    // Opening and closing, and taking the focus, which is how a reader's
    // "grab focus" reaches a control over AT-SPI.
    QStringList actionNames() const override { return {showMenuAction(), pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        if (action == setFocusAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (action != showMenuAction() && action != pressAction()) return;
        if (list()->isOpen()) {
            list()->hidePopup();
        } else {
            list()->showPopup();
        }
    }

    // The text: the selected row, read only, with no caret nor selection.
    QString text(int startOffset, int endOffset) const override {
        const QString row = list()->currentText();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(row.size()));
        endOffset = endOffset < 0 ? static_cast<int>(row.size())
                                  : std::clamp(endOffset, startOffset, static_cast<int>(row.size()));
        return row.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    NativeDropDownList* list() const { return static_cast<NativeDropDownList*>(widget()); }
};

QAccessibleInterface* dropDownListAccessible(const QString&, QObject* object) {
    auto* list = dynamic_cast<NativeDropDownList*>(object);
    return list != nullptr && list->heardBySelectedRow() ? new DropDownListAccessible(list) : nullptr;
}

// Heard by its selected row before Qt first asks for its accessible object,
// which it then keeps.
QWidget* createDropDownList(const ControlTemplate& control, QWidget* parent, const QFont& valueFont) {
    static const bool namedByTheirNames = (QAccessible::installFactory(dropDownListAccessible), true);
    (void)namedByTheirNames;
    auto* list = new NativeDropDownList(parent);
    if (screenReaderValue(control.kind) == ScreenReaderValue::SelectedRow) list->hearSelectedRow();
    list->setFont(valueFont);
    list->setEditable(false);
    return list;
}

// The open list drops below the box (see DropDownBelowStyle) with the rows the
// layer gives it room for, from the closed box's height and a row's as Qt
// draws them; Qt's popup draws its frame around the rows it shows.
void fitOpenRows(QComboBox& list, const ControlTemplate& control, BaseUnits units) {
    list.setMaxVisibleItems(openListRows(control, DialogScale{units}, {list.height(), list.fontMetrics().height(), 0}));
}

// Clicks go through a label to whatever lies below it, as they do through a
// static text control.
QWidget* createStatic(const ControlTemplate& control, QWidget* parent) {
    auto* label = new QLabel(toQString(control.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(has(control, style::Multiline));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A black horizontal line. No widget class reports the role the layer gives
// it, so Qt's accessible object for a plain widget is made with that role.
class RuleWidget final : public QWidget {
public:
    using QWidget::QWidget;
};

QAccessible::Role qtRoleOf(ScreenReaderRole role) {
    switch (role) {
        case ScreenReaderRole::PushButton: return QAccessible::PushButton;
        case ScreenReaderRole::CheckBox: return QAccessible::CheckBox;
        case ScreenReaderRole::Text: return QAccessible::EditableText;
        case ScreenReaderRole::ComboBox: return QAccessible::ComboBox;
        case ScreenReaderRole::StaticText: return QAccessible::StaticText;
        case ScreenReaderRole::Grouping: return QAccessible::Grouping;
        case ScreenReaderRole::PageTabList: return QAccessible::PageTabList;
        case ScreenReaderRole::Separator: return QAccessible::Separator;
    }
    return QAccessible::Client;
}

QAccessibleInterface* ruleAccessible(const QString&, QObject* object) {
    auto* rule = dynamic_cast<RuleWidget*>(object);
    return rule != nullptr ? new QAccessibleWidget(rule, qtRoleOf(screenReaderRole(ControlKind::Rule))) : nullptr;
}

QWidget* createRule(QWidget* parent) {
    static const bool heardAsRules = (QAccessible::installFactory(ruleAccessible), true);
    (void)heardAsRules;
    auto* rule = new RuleWidget(parent);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Qt::black);
    rule->setPalette(palette);
    rule->setAutoFillBackground(true);
    return rule;
}

QWidget* createWidget(const ControlTemplate& control, QWidget* parent, const QFont& valueFont,
                      std::function<void()> onTabPress) {
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return createButton(control, parent);
        case ControlKind::CheckBox: return new QCheckBox(toQString(control.text), parent);
        case ControlKind::Edit: return createEdit(control, parent, valueFont);
        case ControlKind::DropDownList: return createDropDownList(control, parent, valueFont);
        case ControlKind::Static: return createStatic(control, parent);
        case ControlKind::GroupBox: return new GroupFrame(toQString(control.text), parent);
        case ControlKind::TabControl: return new TabHost(parent, std::move(onTabPress));
        case ControlKind::Rule: return createRule(parent);
    }
    return new QWidget(parent);
}

// The role comes with the widget's class (screenReaderRole's counterpart).
void nameForScreenReaders(const ControlTemplate& control, QWidget* widget) {
    if (const auto name = screenReaderName(control)) widget->setAccessibleName(toQString(*name));
}

int labelWidth(const ControlTemplate& control, const QWidget& label, BaseUnits units, const QString& text) {
    const int width = DialogScale{units}.x(control.cx);
    return has(control, style::Multiline) ? width : std::max(width, label.fontMetrics().horizontalAdvance(text));
}

// The fallback font's Latin letters and digits are proportional, a pixel or
// two wider than the half-width ones the labels were measured for; a one-line
// label grows to its text rather than cutting it off.
QRect geometryOf(const ControlTemplate& control, const QWidget& widget, BaseUnits units) {
    const Rect drawn = drawnRectOf(control, DialogScale{units});
    QRect rect(drawn.left, drawn.top, drawn.width(), drawn.height());
    if (control.kind == ControlKind::Rule) rect.setHeight(std::max(1, rect.height()));
    if (control.kind == ControlKind::Static) rect.setWidth(labelWidth(control, widget, units, toQString(control.text)));
    return rect;
}

}  // namespace

QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

namespace {

QFont fontWithFallbacks(const DialogTemplate& dialog, const QStringList& fallbacks) {
    QStringList families{toQString(dialog.font)};
    for (const QString& family : fallbacks) {
        if (!families.contains(family)) families << family;
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSize(dialog.pointSize > 0 ? dialog.pointSize : kPointSizeFallback);
    return font;
}

}  // namespace

QFont dialogFont(const DialogTemplate& dialog) { return fontWithFallbacks(dialog, kFallbackFamilies); }

QFont dataFont(const DialogTemplate& dialog) { return fontWithFallbacks(dialog, kDataFallbackFamilies); }

BaseUnits baseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect pixelRect(const ControlTemplate& control, BaseUnits units) {
    const Rect r = DialogScale{units}.rectOf(control);
    return {r.left, r.top, r.width(), r.height()};
}

Rect toRect(const QRect& rect) { return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()}; }

int DropDownBelowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returned) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

void DropDownBelowStyle::install() {
    if (dynamic_cast<const DropDownBelowStyle*>(QApplication::style()) != nullptr) return;
    QApplication::setStyle(new DropDownBelowStyle(QApplication::style()->name()));
}

NativeDropDownList::NativeDropDownList(QWidget* parent) : QComboBox(parent) {}

void NativeDropDownList::hearSelectedRow() {
    m_heardBySelectedRow = true;
    m_heardRow = currentText();
    connect(this, &QComboBox::currentIndexChanged, this, [this] { rowChanged(); });
    selectRowInPopup();
}

bool NativeDropDownList::isOpen() const { return view()->isVisible(); }

// The popup's selected row follows the pointer while it is open; closed, it
// is the list's own again.
void NativeDropDownList::selectRowInPopup() {
    QItemSelectionModel* selection = view()->selectionModel();
    if (selection == nullptr) return;
    const QModelIndex row = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (row.isValid()) {
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clear();
    }
}

void NativeDropDownList::rowChanged() {
    selectRowInPopup();
    const QString row = currentText();
    if (row == m_heardRow) return;
    QAccessibleTextUpdateEvent changed(this, 0, m_heardRow, row);
    m_heardRow = row;
    QAccessible::updateAccessibility(&changed);
}

void NativeDropDownList::hidePopup() {
    QComboBox::hidePopup();
    if (m_heardBySelectedRow) selectRowInPopup();
}

int NativeDropDownList::scaled(int pixelsAt96Dpi) const {
    return std::max(1, DialogScale{kClassicBaseUnits, logicalDpiX()}.pixels(pixelsAt96Dpi));
}

QRect NativeDropDownList::buttonArea() const {
    const int frame = scaled(kListFrame);
    const QRect inside = rect().adjusted(frame, frame, -frame, -frame);
    return {inside.right() + 1 - scaled(kListButtonWidth), inside.top(), scaled(kListButtonWidth), inside.height()};
}

QRect NativeDropDownList::textArea() const {
    const int frame = scaled(kListFrame);
    const int margin = scaled(kListTextMargin);
    return rect().adjusted(frame + margin, frame + margin, -(frame + margin + scaled(kListButtonWidth)),
                           -(frame + margin));
}

void NativeDropDownList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    qDrawWinPanel(&painter, rect(), colours, true, &colours.brush(QPalette::Base));

    const QRect button = buttonArea();
    qDrawWinButton(&painter, button, colours, false, &colours.brush(QPalette::Button));
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.adjusted(scaled(3), scaled(3), -scaled(3), -scaled(3));
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);

    const QRect text = textArea();
    QPalette::ColorRole ink = QPalette::Text;
    if (hasFocus()) {
        painter.fillRect(text, colours.brush(QPalette::Highlight));
        ink = QPalette::HighlightedText;
    }
    painter.setClipRect(text);
    painter.setPen(colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, ink));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}

ModalFrame::ModalFrame(Keys keys, FilesDropped filesDropped)
    : m_keys(std::move(keys)), m_filesDropped(std::move(filesDropped)) {
    setAcceptDrops(true);
}

void ModalFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(*event->mimeData()).empty()) event->acceptProposedAction();
}

void ModalFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!localFiles(*event->mimeData()).empty()) event->acceptProposedAction();
}

void ModalFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = localFiles(*event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths)] { m_filesDropped(paths); }, Qt::QueuedConnection);
}

void ModalFrame::reject() { m_keys.escape(); }

void ModalFrame::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_keys.enter();
    } else if (plain && event->key() == Qt::Key_Escape) {
        m_keys.escape();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void ModalFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    m_keys.closeBox();
}

bool ModalFrame::focusNextPrevChild(bool next) {
    m_keys.tab(next ? TabKey::Forward : TabKey::Backward);
    return true;
}

PressTabBar::PressTabBar(QWidget* parent, std::function<void()> onLeftPress)
    : QTabBar(parent), m_onLeftPress(std::move(onLeftPress)) {}

void PressTabBar::mousePressEvent(QMouseEvent* event) {
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_onLeftPress) m_onLeftPress();
}

void PressTabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

TabHost::TabHost(QWidget* parent, std::function<void()> onLeftPress)
    : QWidget(parent), m_bar(new PressTabBar(this, std::move(onLeftPress))) {
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(false);
    m_bar->move(kTabInset, 0);
    setFocusProxy(m_bar);
    connect(m_bar, &QTabBar::currentChanged, this, [this] { update(); });
}

void TabHost::insertTab(int index, const QString& title) {
    index = m_bar->insertTab(index, title);
    m_bar->setAccessibleTabName(index, title);
    const QSize wanted = m_bar->sizeHint();
    m_bar->resize(std::min(wanted.width(), width() - 2 * kTabInset), wanted.height());
    update();
}

Rect TabHost::clientRect() const { return {0, 0, width(), height()}; }

Rect TabHost::itemRect(int index) const { return toRect(m_bar->tabRect(index).translated(m_bar->pos())); }

void TabHost::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = m_bar->shape();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.tabBarRect = m_bar->geometry();
    frame.tabBarSize = m_bar->size();
    const int top = m_bar->geometry().bottom() + 1 - style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    frame.rect = QRect(0, top, width(), height() - top);
    if (m_bar->currentIndex() >= 0)
        frame.selectedTabRect = m_bar->tabRect(m_bar->currentIndex()).translated(m_bar->pos());
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true);
    if (title().isEmpty()) return;
    const int inset = metrics.averageCharWidth();
    const QRect caption(inset, 0, metrics.horizontalAdvance(title()), metrics.height());
    painter.fillRect(caption.adjusted(-2, 0, 2, 0), palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextHideMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

KeyRouter::KeyRouter(QObject* parent, std::function<void(int)> enter, std::function<void()> escape)
    : QObject(parent), m_enter(std::move(enter)), m_escape(std::move(escape)) {}

void KeyRouter::watch(QWidget* control, int id, bool digitsOnly) {
    m_watched[control] = {id, digitsOnly};
    control->installEventFilter(this);
}

namespace {

// A character typed into a digits-only edit that the edit refuses: anything
// printable but 0 to 9. Shortcuts (Ctrl+V among them) and editing keys pass.
bool refusedByDigitsOnly(const QKeyEvent& key) {
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    const QString typed = key.text();
    return std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint() && (c < u'0' || c > u'9'); });
}

}  // namespace

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto found = m_watched.find(watched);
    if (found == m_watched.end()) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        m_enter(found->second.id);
        return true;
    }
    if (plain && key.key() == Qt::Key_Escape) {
        m_escape();
        return true;
    }
    return found->second.digitsOnly && refusedByDigitsOnly(key);
}

QWidget* createControl(const ControlTemplate& control, QWidget* parent, BaseUnits units, const QFont& valueFont,
                       std::function<void()> onTabPress) {
    QWidget* widget = createWidget(control, parent, valueFont, std::move(onTabPress));
    widget->setGeometry(geometryOf(control, *widget, units));
    if (control.kind == ControlKind::DropDownList) fitOpenRows(*static_cast<QComboBox*>(widget), control, units);
    widget->setEnabled(!has(control, style::Disabled));
    nameForScreenReaders(control, widget);
    return widget;
}

void setLabelText(QLabel& label, const ControlTemplate& control, BaseUnits units, const QString& text) {
    label.setText(text);
    label.resize(labelWidth(control, label, units, text), label.height());
}

}  // namespace dlg::qt
