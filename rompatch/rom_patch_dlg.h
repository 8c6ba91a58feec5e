/*
 * Declares the patcher's dialog and application classes, and the ids shared by the dialog's
 * template and its command handling.
 */
#pragma once
// KCheatFile's one window: choose a cartridge image, write the patch.

#include <string>

#include "dialog/dialog.h"
#include "rompatch/rom_patch.h"

namespace rompatch {

inline constexpr int IDR_MAINFRAME = dlg::kProgramIconId;
inline constexpr int IDD = 102;
inline constexpr int IDC_OPEN = 1000;
inline constexpr int IDC_INFO_1 = 1001;
inline constexpr int IDC_INFO_2 = 1002;
inline constexpr int IDC_INFO_3 = 1003;

extern const dlg::DialogTemplate kRomPatchDialog;

class CRomPatchDlg : public dlg::CDialog {
public:
    // The dialog keeps only a reference, so any file system passed in must outlive the dialog.
    explicit CRomPatchDlg(fileio::IFileSystem& fileSystem = fileio::nativeFileSystem());

    bool RomChosen() const { return m_romChosen; }
    const std::string& RomPath() const { return m_romPath; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dlg::CDataExchange& dx) override;
    void OnCommand(int id) override;
    void OnOK() override { OnWrite(); }  // Write carries the OK command, so Enter writes
    void OnOpenFile(const std::string& path) override;

private:
    void OnOpen();
    void OnWrite();

    fileio::IFileSystem& m_fileSystem;
    // Zero until OnInitDialog builds them; all-zero offsets make WritePatch refuse with NotReady.
    PatchOffsets m_patchOffsets{};
    PatchBytes m_patchBytes{};
    // Set by OnOpenFile and cleared by OnInitDialog; OnWrite writes only while it is true.
    bool m_romChosen = false;
    std::string m_romPath;
    std::string m_info1;
    std::string m_info2;
    std::string m_info3;
};

class CRomPatchApp : public dlg::CWinApp {
public:
    CRomPatchApp();
    void InitInstance() override;
};

}  // namespace rompatch
