#pragma once
// The Qt widgets a template's controls become, and the small widget classes
// the backend needs: the modal frame that hands its keys and close box to
// the layer, the tab control, and the key router of a window's controls.

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QProxyStyle>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/backend.h"
#include "dialog/dialog.h"
#include "dialog/dialog_rules.h"
#include "dialog/dialog_template.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFont;
class QLabel;

namespace dlg::qt {

QString toQString(std::string_view utf8);

// The template's font, or the fallbacks that keep its proportions: "SimSun"
// and then "WenQuanYi Zen Hei Sharp", whose 9-point base units are 6 × 12.
QFont dialogFont(const DialogTemplate& dialog);

// The font of the boxes and lists that show the player's values: the
// template's, else a fallback whose Latin letters and digits are half as wide
// as a Chinese character, as they are in the 9-point dialog font, so that
// every number and row is as wide as the templates' sizes were made for.
QFont dataFont(const DialogTemplate& dialog);

// Base units as the dialog manager computes them: the average width of the 52
// Latin letters, rounded, and the font's height.
BaseUnits baseUnitsOf(const QFont& font);

QRect pixelRect(const ControlTemplate& control, BaseUnits units);
Rect toRect(const QRect& rect);  // QRect's right and bottom are inclusive, Rect's are not

// The application's style, but with drop-down lists that open below their box
// as a short scrolling list, as the dialog layer's lists do; some styles open
// them over the box, as high as the screen. A proxy of the whole style costs
// nothing per list, where a style sheet on every list slowed the start.
class DropDownBelowStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override;

    // Wraps the application's style, once.
    static void install();
};

// A drop-down list drawn with the parts and sizes of the native control the
// templates were laid out for: a 2-pixel sunken frame, a drop button as wide
// as a vertical scroll bar (17 pixels at 96 dots per inch), and the selected
// row in the rest, one pixel inside it. Qt's styles draw a wider button and
// wider margins, which cut rows that fit in the native list.
//
// A list heard by its selected row (screen_reader.h) keeps that row selected
// among the rows of its popup, open or not, and tells screen readers when
// the row changes. (That the popup opened, Debian 12's Qt tells them by the
// focus going into its rows; it passes no change of the expanded state on.)
class NativeDropDownList final : public QComboBox {
public:
    explicit NativeDropDownList(QWidget* parent);

    // Where the selected row's text is drawn, and cut off.
    QRect textArea() const;
    QRect buttonArea() const;

    void hearSelectedRow();
    bool heardBySelectedRow() const { return m_heardBySelectedRow; }
    bool isOpen() const;

    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int scaled(int pixelsAt96Dpi) const;
    void selectRowInPopup();
    void rowChanged();

    bool m_heardBySelectedRow = false;
    QString m_heardRow;  // the row screen readers were last told of
};

// A top-level window that never closes by itself: Enter, Esc and the close box
// are reported, and only QDialog::done (from IWindow::end) closes it. Tab and
// Shift+Tab, wherever in the window they are pressed, are reported too,
// instead of following Qt's focus chain. Local files dropped anywhere on it
// are reported once the drop has ended, so that what they lead to (a message
// box) does not hold up the program they were dragged from.
class ModalFrame final : public QDialog {
public:
    struct Keys {
        std::function<void()> enter;
        std::function<void()> escape;
        std::function<void()> closeBox;
        std::function<void(TabKey)> tab;
    };
    using FilesDropped = std::function<void(const std::vector<std::string>& paths)>;
    ModalFrame(Keys keys, FilesDropped filesDropped);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Keys m_keys;
    FilesDropped m_filesDropped;
};

// The tabs of a tab control. A left press first selects the tab under the
// pointer, as the control itself does, and is then reported. The wheel does
// not switch tabs, since nothing would switch the pages with them.
class PressTabBar final : public QTabBar {
public:
    PressTabBar(QWidget* parent, std::function<void()> onLeftPress);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::function<void()> m_onLeftPress;
};

// A tab control: the tabs along the top and a frame below them. The pages
// are separate child windows that the layer places in this widget.
class TabHost final : public QWidget {
public:
    TabHost(QWidget* parent, std::function<void()> onLeftPress);

    QTabBar* bar() const { return m_bar; }
    void insertTab(int index, const QString& title);
    Rect clientRect() const;
    Rect itemRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PressTabBar* m_bar;
};

// A group box as the dialog manager draws it: the frame's top line runs
// through the middle of the caption, which sits a little in from the left.
class GroupFrame final : public QGroupBox {
public:
    GroupFrame(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Watches a window's controls: Enter and Esc (without modifiers) go to the
// layer instead of the control, and a digits-only edit drops other typed
// characters. Pasted text is left alone; the layer refuses it when it reads.
class KeyRouter final : public QObject {
public:
    KeyRouter(QObject* parent, std::function<void(int focusedId)> enter, std::function<void()> escape);
    void watch(QWidget* control, int id, bool digitsOnly);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        int id;
        bool digitsOnly;
    };
    std::function<void(int)> m_enter;
    std::function<void()> m_escape;
    std::map<const QObject*, Watched> m_watched;
};

// A control's widget at its place, with its text, styles and accessible name;
// boxes and lists show their values in `valueFont` (see dataFont); a tab
// control reports left presses on its tabs through `onTabPress`.
QWidget* createControl(const ControlTemplate& control, QWidget* parent, BaseUnits units, const QFont& valueFont,
                       std::function<void()> onTabPress);

// A static text's new text; a one-line label grows to it.
void setLabelText(QLabel& label, const ControlTemplate& control, BaseUnits units, const QString& text);

}  // namespace dlg::qt
