/*
 * Declares the editor's resource and control ids, its dialog template, the dialog class that edits
 * a CGirlSaveImage, and the application class that shows it.
 */
#pragma once
// mmTavoSaveEditor's one window: three number boxes and nine lists over a
// girl-edition save, with open, write and exit buttons.

#include <cstdint>

#include "dialog/dialog.h"
#include "girleditor/girl_save_values.h"

namespace girleditor {

// The icon id is the program icon id that the dialog layer defines.
inline constexpr int IDR_MAINFRAME = dlg::kProgramIconId;
inline constexpr int IDD = 102;
// The control ids must stay distinct; idsUnique checks this in the template at compile time.
inline constexpr int IDC_OPEN = 1000;
inline constexpr int IDC_WRITE = 1001;
inline constexpr int IDC_MONEY = 1002;
inline constexpr int IDC_RUCKSACK_SIZE = 1003;
inline constexpr int IDC_STAMINA_MAX = 1004;
inline constexpr int IDC_VILLAS = 1005;
inline constexpr int IDC_HOUSE_SIZE = 1006;
inline constexpr int IDC_FURNITURE = 1007;
inline constexpr int IDC_TOOLBOX_ITEM = 1008;
inline constexpr int IDC_TOOLBOX_COUNT = 1009;
inline constexpr int IDC_DOG_AFFECTION = 1010;
inline constexpr int IDC_DOG_ABILITY = 1011;
inline constexpr int IDC_SPRITE_AFFECTION = 1012;
inline constexpr int IDC_SPRITE_ABILITY = 1013;

extern const dlg::DialogTemplate kGirlEditorDialog;

class CGirlSaveEditorDlg : public dlg::CDialog {
public:
    // The file system defaults to the native one; any other IFileSystem, such as an in-memory one,
    // can be passed in instead.
    explicit CGirlSaveEditorDlg(fileio::IFileSystem& fileSystem = fileio::nativeFileSystem());

    // Image, LoadFromValues and StoreToValues are public, so values can be moved between the
    // window and the record without clicking a button.
    CGirlSaveImage& Image() { return m_image; }
    void LoadFromValues();
    void StoreToValues();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dlg::CDataExchange& dx) override;
    void OnCommand(int id) override;
    void OnOpenFile(const std::string& path) override;

private:
    void OnOpen();
    void OnWrite();
    bool numbersInRange();

    CGirlSaveImage m_image;
    // These hold the box contents between DoDataExchange and StoreToValues; 32 bits are wide
    // enough for 4,000,000,000.
    std::uint32_t m_money = 0;
    std::uint32_t m_rucksackSize = 0;
    std::uint32_t m_toolboxCount = 0;
};

class CGirlSaveEditorApp : public dlg::CWinApp {
public:
    CGirlSaveEditorApp();
    void InitInstance() override;
};

}  // namespace girleditor
