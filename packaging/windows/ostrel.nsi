; The German installer for Windows. It installs the program folder for the
; current user alone, without administrator rights, into a folder the user
; can write (by default the user's own programs folder), because Ostrel keeps
; the characters beside ostrel.exe. It puts a link into the user's Start
; menu, and an entry into the list of installed programs, whose uninstaller
; removes what the installer put there and leaves the characters.
;
; package.sh makes it from the installed folder:
;   makensis -DVERSION=1.0.0 -DLISTS=<folder of files.nsh, unfiles.nsh> -DICON=<ostrel.ico>
;            -DSIZE_KB=<size of the folder> -DOUTFILE=<Setup.exe> ostrel.nsi
; files.nsh holds the File lines for every file of the folder, unfiles.nsh
; the Delete and RMDir lines that take exactly those files away again.

; A 64-bit installer for the 64-bit program: it runs where the program runs,
; also on a Wine that has no 32-bit part.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrel"

Name "Ostrel"
OutFile "${OUTFILE}"
BrandingText "Ostrel ${VERSION}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Ostrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_DIRECTORYPAGE_TEXT_TOP "$(ChooseFolder)"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ostrel.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

LangString ChooseFolder ${LANG_GERMAN} "Ostrel speichert die Charaktere (char0.dat bis char9.dat) \
    in seinem eigenen Ordner. Wählen Sie darum einen Ordner, in den Sie schreiben dürfen, nicht \
    C:\Programme."
LangString KeptCharacters ${LANG_GERMAN} "Ostrel ist entfernt. Ihre Charaktere (char0.dat bis \
    char9.dat) sind geblieben, wo sie waren:$\r$\n$\r$\n$INSTDIR$\r$\n$\r$\nWenn Sie sie nicht mehr \
    brauchen, löschen Sie den Ordner selbst."

; The installer names no copyright holder, as the program does not.
!pragma warning disable 9100
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Ostrel"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "Ostrel"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Installation von Ostrel"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"

Section "Ostrel"
    SetShellVarContext current
    !include "${LISTS}/files.nsh"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; The link starts the program in its own folder.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Ostrel.lnk" "$INSTDIR\ostrel.exe" "" "$INSTDIR\ostrel.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Ostrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Ostrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ostrel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Ostrel.lnk"
    !include "${LISTS}/unfiles.nsh"
    Delete "$INSTDIR\Uninstall.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ; The folder goes only when it is empty: the characters stay in it.
    IfFileExists "$INSTDIR\char?.dat" 0 noCharacters
        MessageBox MB_OK|MB_ICONINFORMATION "$(KeptCharacters)" /SD IDOK
    noCharacters:
    RMDir "$INSTDIR"
SectionEnd
