// The main dialog: the field norm, the raw-measurement file, the Calibrate
// command and the 21 result fields. It holds the work arrays of the last fit.
#ifndef VEXOR_DLG_H
#define VEXOR_DLG_H

#include "calibration_fit.h"
#include "framework.h"

class CvexorDlg : public CDialog, public CalibrationWorkArrays {
public:
   explicit CvexorDlg(CWnd *pParent = nullptr);
   // Leaves the work arrays alone: Esc and Enter end the dialog without
   // releasing them, and the process ends right after.
   ~CvexorDlg() override;

protected:
   const MessageMap *GetMessageMap() const override;
   void DoDataExchange(CDataExchange *pDX) override;
   BOOL OnInitDialog() override;

   void OnSysCommand(UINT nID, LPARAM lParam);
   void OnPaint();
   HCURSOR OnQueryDragIcon();
   void OnClose();
   void OnCalibrate();
   void OnOpen();
   void OnQuit();

   HICON m_hIcon;
   CEdit m_editRawFile;
   CString m_strRawPath;
   CEdit m_editBias[3];
   CEdit m_editCorrection[9];
   CEdit m_editFieldNorm;
   CEdit m_editDistortion[9];
};

#endif
