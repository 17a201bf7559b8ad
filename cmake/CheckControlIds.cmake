cmake_minimum_required(VERSION 3.25)
# Fails when the code hands a dialog a control id written as a number: every
# id the code uses has a name, an IDC_<TOOL>_... constant in the tool's
# headers, so that a window copied from another copies names. Run as a test:
#   cmake -DROOT=<source dir> "-DFOLDERS=core;platform;..." -P CheckControlIds.cmake
# Every .cpp and .h under the folders is read with its comments left out, and
# a number is refused
# - first in a call that takes a control id first, alone or first in a sum
#   ("698 + i"): the dialog's (GetDlgItem, SetDlgItemText, GetDlgItemText,
#   CheckDlgButton, CheckRadioButton, IsDlgButtonChecked, GotoDlgCtrl,
#   ControlObject), the framework's (SubclassDlgItem, MapCommand,
#   MapNotification, MapHandler) and the test driver's on a control
#   (d.Click, d.SetText, d.Text ...);
# - in the id list of BindControlObjects.
# IDOK and IDCANCEL are the names of 1 and 2.

# A comment on one line or over several, and a comment to the end of a line
# that starts the line.
set(_block_comment "/\\*([^*]|\\*+[^*/])*\\*+/")
set(_line_comment "(^|\n)[ \t]*//[^\n]*")
set(_calls "GetDlgItem|SetDlgItemText|GetDlgItemText|CheckDlgButton|CheckRadioButton|IsDlgButtonChecked")
string(APPEND _calls "|GotoDlgCtrl|ControlObject")
string(APPEND _calls "|SubclassDlgItem|MapCommand|MapNotification|MapHandler")
set(_driver "Control|Text|Visible|Enabled|Checked|Count|Selection|Items|SetText|Click|Select|SelectText")
string(APPEND _driver "|DoubleClick|DropDown|Focus|HoverControl|Command|Usable")
set(_s "[ \t\r\n]*")
set(_number "[(]*${_s}[0-9]")

set(_bad "")
foreach(_folder ${FOLDERS})
  file(GLOB_RECURSE _files ${ROOT}/${_folder}/*.cpp ${ROOT}/${_folder}/*.h)
  foreach(_file ${_files})
    file(RELATIVE_PATH _rel ${ROOT} ${_file})
    file(READ ${_file} _text)
    string(REGEX REPLACE "${_block_comment}" " " _text "${_text}")
    string(REGEX REPLACE "${_line_comment}" "\\1" _text "${_text}")
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(${_calls})${_s}\\(${_s}${_number}[^\n;]*" _found "${_text}")
    string(REGEX MATCHALL "(\\.|->)(${_driver})${_s}\\(${_s}${_number}[^\n;]*" _driven "${_text}")
    list(APPEND _found ${_driven})
    string(REGEX MATCHALL "BindControlObjects${_s}\\([^{;]*{[^}]*}" _lists "${_text}")
    foreach(_list ${_lists})
      if(_list MATCHES "[{,]${_s}${_number}")
        list(APPEND _found "${_list}")
      endif()
    endforeach()
    foreach(_call ${_found})
      string(REGEX REPLACE "^[^A-Za-z]+" "" _call "${_call}")
      string(REGEX REPLACE "[ \t\r\n]+" " " _call "${_call}")
      list(APPEND _bad "${_rel}: ${_call}")
    endforeach()
  endforeach()
endforeach()

if(_bad)
  list(JOIN _bad "\n  " _text)
  message(FATAL_ERROR "control ids written as numbers (name them: docs/ARCHITECTURE.md, step 3):\n  ${_text}")
endif()
