/*
 * The main calibration dialog binds its edit fields by id, reads the field norm, and hands it with
 * the chosen file path to RunCalibration. RunCalibration writes 21 result texts back through a
 * DialogView. DoDataExchange runs inside CDialog::OnInitDialog, through UpdateData, so the CEdit
 * members are bound only after that call. The dialog is also the CalibrationWorkArrays of the run:
 * OnInitDialog resets them, and OnClose and OnQuit release them. OnInitDialog adds an About item
 * to the system menu, and OnSysCommand opens the About box for it.
 */
#include "vexor_dlg.h"

#include "about_dlg.h"
#include "resource.h"

namespace {

// The result fields, bound in member order: the matrices' members run down
// their columns, as a run writes them.
constexpr int kCorrectionIds[9] = {IDC_AINV_11, IDC_AINV_21, IDC_AINV_31, IDC_AINV_12, IDC_AINV_22,
                                   IDC_AINV_32, IDC_AINV_13, IDC_AINV_23, IDC_AINV_33};
// Like kCorrectionIds, index k holds row k % 3 + 1 and column k / 3 + 1: k = 5 gives row 3, column
// 2, which is IDC_A_32.
constexpr int kDistortionIds[9] = {IDC_A_11, IDC_A_21, IDC_A_31, IDC_A_12, IDC_A_22,
                                   IDC_A_32, IDC_A_13, IDC_A_23, IDC_A_33};

// A run's texts go to the dialog's fields: writes 0-2 to b, 3-11 to A and
// 12-20 to A^-1; its messages to the framework's message box.
class DialogView : public CalibrationView {
public:
   // The pointers are the dialog's own field arrays: 3 for the bias and 9 each for the distortion
   // and correction matrices. OnCalibrate keeps the view only for the length of one run.
   DialogView(CEdit *bias, CEdit *distortion, CEdit *correction)
      : m_bias(bias), m_distortion(distortion), m_correction(correction) {}

   void ShowResult(int write, const std::string &text) override
   {
      // Write 5 goes to m_distortion[2], which is IDC_A_31; write 14 goes to m_correction[2],
      // which is IDC_AINV_31.
      CEdit &field = write < 3 ? m_bias[write] : write < 12 ? m_distortion[write - 3] : m_correction[write - 12];
      field.SetWindowText(text.c_str());
   }
   // The box is modal over the active dialog and has the application's name as its caption.
   void ShowMessage(const std::string &text) override { AfxMessageBox(text.c_str(), MB_OK); }

private:
   CEdit *m_bias;
   CEdit *m_distortion;
   CEdit *m_correction;
};

} // namespace

// LoadIcon gives null when there is no resource module.
CvexorDlg::CvexorDlg(CWnd *pParent) : CDialog(IDD_CALIBRATION_DIALOG, pParent)
{
   m_hIcon = ::LoadIcon(AfxGetResourceHandle(), IDR_MAINFRAME);
}

CvexorDlg::~CvexorDlg() = default;

// The map chains to CDialog's map, so WM_INITDIALOG, IDOK and IDCANCEL still reach the base
// handlers. Commands found in neither map go on to the application, as ID_HELP does.
const MessageMap *CvexorDlg::GetMessageMap() const
{
   static constexpr MessageMapEntry entries[] = {
      OnMessage<&CvexorDlg::OnSysCommand>(WM_SYSCOMMAND),
      OnMessage<&CvexorDlg::OnPaint>(WM_PAINT),
      OnMessage<&CvexorDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
      OnMessage<&CvexorDlg::OnClose>(WM_CLOSE),
      OnButtonClicked<&CvexorDlg::OnCalibrate>(IDC_CALIBRATE),
      OnButtonClicked<&CvexorDlg::OnOpen>(IDC_OPEN),
      OnButtonClicked<&CvexorDlg::OnQuit>(IDC_QUIT),
   };
   static const MessageMap map(CDialog::GetThisMessageMap(), entries);
   return &map;
}

void CvexorDlg::DoDataExchange(CDataExchange *pDX)
{
   // DDX_Control binds a field only while its m_hWnd is null, so a later UpdateData keeps the
   // existing bindings.
   DDX_Control(pDX, IDC_RAW_FILE, m_editRawFile);
   DDX_Control(pDX, IDC_BIAS_X, m_editBias[0]);
   DDX_Control(pDX, IDC_BIAS_Y, m_editBias[1]);
   DDX_Control(pDX, IDC_BIAS_Z, m_editBias[2]);
   // Binding m_editCorrection[k] to kCorrectionIds[k] makes both arrays column-major, in the order
   // of the run's writes.
   for (int k = 0; k < 9; k++) DDX_Control(pDX, kCorrectionIds[k], m_editCorrection[k]);
   DDX_Control(pDX, IDC_FIELD_NORM, m_editFieldNorm);
   for (int k = 0; k < 9; k++) DDX_Control(pDX, kDistortionIds[k], m_editDistortion[k]);
}

BOOL CvexorDlg::OnInitDialog()
{
   CDialog::OnInitDialog();

   CMenu *pSysMenu = GetSystemMenu(FALSE);
   // The separator and the About item are added only when the string IDS_ABOUTBOX loads with some
   // text.
   if (pSysMenu != nullptr) {
      CString strAboutMenu;
      strAboutMenu.LoadString(IDS_ABOUTBOX);
      if (!strAboutMenu.IsEmpty()) {
         pSysMenu->AppendMenu(MF_SEPARATOR);
         pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
      }
   }

   // The same icon serves as both the big and the small icon.
   SetIcon(m_hIcon, TRUE);
   SetIcon(m_hIcon, FALSE);

   // No fit has run yet.
   static_cast<CalibrationWorkArrays &>(*this) = CalibrationWorkArrays();
   // The focus goes to the first tab stop, "Calibrate".
   return TRUE;
}

void CvexorDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
   // The low four bits of a system command are masked off, which is why IDM_ABOUTBOX is a multiple
   // of 16.
   if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
      CAboutDlg dlgAbout;
      dlgAbout.DoModal();
   } else {
      CDialog::OnSysCommand(nID, lParam);
   }
}

void CvexorDlg::OnPaint()
{
   // Only a minimised dialog draws its own icon. With a 100 by 60 client area and a 32-pixel icon,
   // x = (100 - 32 + 1) / 2 = 34 and y = (60 - 32 + 1) / 2 = 14.
   if (!IsIconic()) {
      CDialog::OnPaint();
      return;
   }
   CPaintDC dc(this);
   SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
   int cxIcon = GetSystemMetrics(SM_CXICON);
   int cyIcon = GetSystemMetrics(SM_CYICON);
   CRect rect;
   GetClientRect(&rect);
   int x = (rect.Width() - cxIcon + 1) / 2;
   int y = (rect.Height() - cyIcon + 1) / 2;
   dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CvexorDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CvexorDlg::OnClose()
{
   // The arrays are released before the base handler does its default close processing.
   ReleaseWorkArrays();
   CDialog::OnClose();
}

void CvexorDlg::OnCalibrate()
{
   // GetWindowText keeps at most 199 characters plus the terminator.
   char fieldNorm[200];
   m_editFieldNorm.GetWindowText(fieldNorm, sizeof fieldNorm);
   DialogView view(m_editBias, m_editDistortion, m_editCorrection);
   // The run reads m_strRawPath, not the text of the file field; the path is empty until a file
   // has been chosen.
   RunCalibration(*this, fieldNorm, m_strRawPath.str(), view);
}

void CvexorDlg::OnOpen()
{
   CFileDialog dialog(TRUE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "Text Files (*.txt)|*.txt|");
   // A cancelled choice keeps the path chosen before, and its field.
   if (dialog.DoModal() != IDOK) return;
   // The field only shows the path that OnCalibrate will use.
   m_strRawPath = dialog.GetPathName();
   m_editRawFile.SetWindowText(m_strRawPath);
}

void CvexorDlg::OnQuit()
{
   ReleaseWorkArrays();
   // The dialog is the main window: destroying it ends its loop and the
   // program.
   DestroyWindow();
}
