; The installer of Quarry for Windows. scripts/windows builds it with
;   makensis -DVERSION=X.Y -DFILEVERSION=X.Y.0.0 -DFILES=FILES.nsh -DICON=quarry.ico -DOUTFILE=FILE quarry.nsi
; where FILES.nsh defines the macros InstallFiles and RemoveFiles for the
; programs, their DLLs and the README.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Quarry"
!define PROGID "Velmora.Quarry.Archive"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora.Quarry"

; A user without administrator rights installs for themselves; an
; administrator chooses (/AllUsers or /CurrentUser when silent).
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
VIProductVersion "${FILEVERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "Velmora"
VIAddVersionKey "FileDescription" "Installer of Quarry, the editor for REZ resource archives"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright 2026 Velmora"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\quarry.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The association goes only while ".rez" still names this program's class.
!macro RemoveAssociation ROOT
  ReadRegStr $0 ${ROOT} "Software\Classes\.rez" ""
  ${If} $0 == "${PROGID}"
    DeleteRegKey ${ROOT} "Software\Classes\.rez"
  ${EndIf}
  DeleteRegKey ${ROOT} "Software\Classes\${PROGID}"
!macroend

!include "${FILES}"

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Quarry"
  SetOutPath "$INSTDIR"
  ; FILES lists the packed folder's files, one "File" line each, and their removal.
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; SHCTX is HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, as the install mode says.
  WriteRegStr SHCTX "Software\Classes\.rez" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.rez" "Content Type" "application/x-rez"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Rez Document"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\quarry.exe",1'
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\quarry.exe" "%1"'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Velmora"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\quarry.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quarry.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; Only the files this installer put there: a folder the user chose may hold more.
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  !insertmacro RemoveAssociation SHCTX
  ; The editor registers itself for the user who starts it, as well.
  !insertmacro RemoveAssociation HKCU
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
