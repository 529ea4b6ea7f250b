// placeholder: transparency levels, click-through, topmost, full screen, mouse and keys.
#include "app/tessaly_dlg.h"

void CTessalyDlg::OnLButtonDown(Point) {}
void CTessalyDlg::OnLButtonDblClk(Point) {}
bool CTessalyDlg::PreTranslateKeyDown(int) { return false; }
void CTessalyDlg::OnAlphaOpaque() {}
void CTessalyDlg::OnAlpha20() {}
void CTessalyDlg::OnAlpha40() {}
void CTessalyDlg::OnAlpha60() {}
void CTessalyDlg::OnAlpha80() {}
void CTessalyDlg::OnAlphaNoBackground() {}
void CTessalyDlg::OnToggleClickThrough() {}
void CTessalyDlg::OnToggleTopmost() {}
void CTessalyDlg::OnToggleFullScreen() {}
