// Resource and control ids of the dialog program.
#ifndef VEXOR_RESOURCE_H
#define VEXOR_RESOURCE_H

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_CALIBRATION_DIALOG 102
#define IDR_MAINFRAME 128

#define IDC_CALIBRATE 1002
#define IDC_OPEN 1003
#define IDC_RAW_FILE 1004
#define IDC_BIAS_X 1005
#define IDC_BIAS_Y 1006
#define IDC_BIAS_Z 1007
#define IDC_AINV_11 1008
#define IDC_AINV_12 1009
#define IDC_AINV_13 1010
#define IDC_AINV_21 1011
#define IDC_AINV_22 1012
#define IDC_AINV_23 1013
#define IDC_AINV_31 1014
#define IDC_AINV_32 1015
#define IDC_AINV_33 1016
#define IDC_FIELD_NORM 1017
#define IDC_QUIT 1019
#define IDC_A_11 1020
#define IDC_A_12 1021
#define IDC_A_13 1022
#define IDC_A_21 1023
#define IDC_A_22 1024
#define IDC_A_23 1025
#define IDC_A_31 1026
#define IDC_A_32 1027
#define IDC_A_33 1028

// System-menu command of the About box: a multiple of 16 below 0xF000.
#define IDM_ABOUTBOX 0x0010

#endif
