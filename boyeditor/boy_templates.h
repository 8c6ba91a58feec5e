#pragma once
// The dialog templates of TavoSaveEditor: the main window and its four pages.

#include "dialog/dialog_template.h"

namespace boyeditor {

extern const dlg::DialogTemplate kMainDialog;
extern const dlg::DialogTemplate kAssetsPage;
extern const dlg::DialogTemplate kItemsPage;
extern const dlg::DialogTemplate kRelationsPage;
extern const dlg::DialogTemplate kInstructionsPage;

}  // namespace boyeditor
