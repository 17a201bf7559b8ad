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
# - in the id list of BindControlObjects;
# - in an id table: a list of ids the calls above take one by one. A table is
#   one by its use or by its name: a range-for whose variable is the first
#   argument of such a call in the loop's body (its first statement, or the
#   block) walks an id table, written in the loop's head ("for (int id :
#   {...})") or defined by the name the loop walks ("for (int id :
#   kPanelControls)", also a row "kGroupFields[g]"); a table indexed in such
#   a call ("SubclassDlgItem(kLabelIds[k], this)") is one, and so is every
#   table whose name ends in Ids or Controls. Of a table of rows only the
#   column the call takes holds ids: the place of the name in a structured
#   binding ("for (const auto& [line, id] : lines)"), or of the member
#   ("c.id", "kRadios[i].id") in the table's struct, so that the record line
#   numbers beside the ids stay numbers. A table is looked for in the file
#   that uses it, one named as the program's tables are (kName, g_Name) in
#   every file. A 0 in a table stands for no control.
# - in a record editor's field list: RecordFieldSpec, or the name a file
#   gives it ("using F = RecordFieldSpec"), takes its id first, in a call
#   ("F(IDC_RDD_EQUATION, 219)") or a row ("{KEY, 30}" of a
#   std::vector<RecordFieldSpec>, of the field list "c.fields = {...}",
#   "c.fields.push_back({...})"), and the editor's keyControl; a 0 there is
#   a line of no control (a keyControl of 0: the key field's own);
# - in the first six places of a plot's PlotExperimentLayout (its list, name
#   and buttons);
# - in an id list handed to a function that takes one: a function declared
#   (in any file) with a parameter named as an id table is (ids, controls, or
#   ending in Ids or Controls: "const std::vector<int>& ids",
#   "const ListControls& ids") takes an id table there, so every number in
#   the braces given in that place is refused ("CheckNumberFields(*this,
#   {IDC_RDD_POTENTIAL, IDC_RDD_TEMPERATURE})").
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
set(_name "[A-Za-z_][A-Za-z0-9_]*")
# A number in a table: 0 stands for no control.
set(_table_number "[(]*${_s}[1-9]")

# The position of the bracket (close) that closes the one (open) open at
# the start of text (after it), or -1.
function(_closing_pair text open close out)
  string(LENGTH "${text}" _length)
  set(_depth 1)
  set(_at 0)
  while(_at LESS _length)
    string(SUBSTRING "${text}" ${_at} 1 _c)
    if(_c STREQUAL "${open}")
      math(EXPR _depth "${_depth} + 1")
    elseif(_c STREQUAL "${close}")
      math(EXPR _depth "${_depth} - 1")
      if(_depth EQUAL 0)
        set(${out} ${_at} PARENT_SCOPE)
        return()
      endif()
    endif()
    math(EXPR _at "${_at} + 1")
  endwhile()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# The position of the parenthesis that closes the one open at the start of
# text (after its "("), or -1.
function(_closing_paren text out)
  if(text MATCHES "^[^()]*\\)")
    string(LENGTH "${CMAKE_MATCH_0}" _at)
    math(EXPR _at "${_at} - 1")
    set(${out} ${_at} PARENT_SCOPE)
    return()
  endif()
  _closing_pair("${text}" "(" ")" _at)
  set(${out} ${_at} PARENT_SCOPE)
endfunction()

# The names of the members of a struct's body ("int id@ const char* text@",
# its ";" written "@"), in their order.
function(_members body out)
  string(REGEX REPLACE "\\([^()]*\\)" "()" body "${body}")
  string(REPLACE "@" ";" body "${body}")
  set(_names "")
  foreach(_declaration ${body})
    if(_declaration MATCHES "[(]" OR NOT _declaration MATCHES "[A-Za-z_]")
      continue()
    endif()
    string(REGEX REPLACE "(=|{).*$" "" _declaration "${_declaration}")
    string(REGEX REPLACE "\\[[^]]*\\]" "" _declaration "${_declaration}")
    string(REPLACE "," ";" _parts "${_declaration}")
    foreach(_part ${_parts})
      if(_part MATCHES "(${_name})[ \t\r\n]*$")
        list(APPEND _names "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()

# The numbered ids of a table's text ("{...}"): with column -1 every element
# (of every row), else the element at that place of each row "{a, b}".
function(_numbered_ids table column out)
  set(_found "")
  if(column EQUAL -1)
    if(table MATCHES "[{,]${_s}${_table_number}")
      set(_found "${table}")
    endif()
  else()
    string(REGEX MATCHALL "{[^{}]*}" _rows "${table}")
    foreach(_row ${_rows})
      string(REGEX REPLACE "^{(.*)}$" "\\1" _items "${_row}")
      string(REPLACE "," ";" _items "${_items}")
      list(LENGTH _items _count)
      if(column LESS _count)
        list(GET _items ${column} _item)
        if(_item MATCHES "^${_s}${_table_number}")
          set(_found "${table}")
        endif()
      endif()
    endforeach()
  endif()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

# The position of the brace that closes the one open at the start of text
# (after its "{"), or -1.
function(_closing_brace text out)
  _closing_pair("${text}" "{" "}" _at)
  set(${out} ${_at} PARENT_SCOPE)
endfunction()

# The arguments of a call's text (what its parentheses hold), split at the
# commas outside any parentheses or braces, each stripped.
function(_arguments text out)
  string(LENGTH "${text}" _length)
  set(_depth 0)
  set(_at 0)
  set(_start 0)
  set(_list "")
  while(_at LESS _length)
    string(SUBSTRING "${text}" ${_at} 1 _c)
    if(_c STREQUAL "(" OR _c STREQUAL "{")
      math(EXPR _depth "${_depth} + 1")
    elseif(_c STREQUAL ")" OR _c STREQUAL "}")
      math(EXPR _depth "${_depth} - 1")
    elseif(_c STREQUAL "," AND _depth EQUAL 0)
      math(EXPR _size "${_at} - ${_start}")
      string(SUBSTRING "${text}" ${_start} ${_size} _argument)
      string(STRIP "${_argument}" _argument)
      string(REPLACE ";" "@" _argument "${_argument}")
      list(APPEND _list "${_argument}")
      math(EXPR _start "${_at} + 1")
    endif()
    math(EXPR _at "${_at} + 1")
  endwhile()
  string(SUBSTRING "${text}" ${_start} -1 _argument)
  string(STRIP "${_argument}" _argument)
  list(APPEND _list "${_argument}")
  set(${out} "${_list}" PARENT_SCOPE)
endfunction()

# The first match of pattern in the text held by the variable rest, into
# match; rest is left holding the text after it. Each scan below walks its
# text so, one match at a time.
function(_skip_past pattern rest match)
  string(REGEX MATCH "${pattern}" _match "${${rest}}")
  string(FIND "${${rest}}" "${_match}" _at)
  string(LENGTH "${_match}" _length)
  math(EXPR _at "${_at} + ${_length}")
  string(SUBSTRING "${${rest}}" ${_at} -1 _after)
  set(${rest} "${_after}" PARENT_SCOPE)
  set(${match} "${_match}" PARENT_SCOPE)
endfunction()

# Every file with its comments left out; the members of every struct that
# is named (_members_<name>), for a table of structs whose member a call
# takes.
set(_all_files "")
foreach(_folder ${FOLDERS})
  file(GLOB_RECURSE _files ${ROOT}/${_folder}/*.cpp ${ROOT}/${_folder}/*.h)
  list(APPEND _all_files ${_files})
endforeach()
set(_n 0)
foreach(_file ${_all_files})
  file(READ ${_file} _text)
  string(REGEX REPLACE "${_block_comment}" " " _text "${_text}")
  string(REGEX REPLACE "${_line_comment}" "\\1" _text "${_text}")
  set(_text_${_n} "${_text}")
  # For the tables: strings blanked (a number in a text is no id), and each
  # ";" an "@", which a CMake list item can hold.
  string(REGEX REPLACE "\"([^\"\\\n]|\\\\.)*\"" "\"\"" _code "${_text}")
  string(REGEX REPLACE "'([^'\\\n]|\\\\.)*'" "' '" _code "${_code}")
  string(REGEX REPLACE "//[^\n]*" "" _code "${_code}")
  string(REPLACE ";" "@" _code "${_code}")
  set(_code_${_n} "${_code}")
  string(REGEX MATCHALL "struct${_s}${_name}${_s}{[^{}]*}" _structs "${_code}")
  foreach(_struct ${_structs})
    string(REGEX MATCH "^struct${_s}(${_name})${_s}{([^{}]*)}$" _ "${_struct}")
    set(_struct_name "${CMAKE_MATCH_1}")
    _members("${CMAKE_MATCH_2}" _members_${_struct_name})
  endforeach()
  math(EXPR _n "${_n} + 1")
endforeach()

# The functions that take an id list: a parameter named as an id table is
# (ids, controls, or a name ending in Ids or Controls) after its type, which
# tells a declaration from a call; name|place of each. BindControlObjects
# has its rule above. And the names of the record field lists
# (std::vector<RecordFieldSpec> fields).
set(_list_takers "")
set(_field_lists "")
set(_k 0)
foreach(_file ${_all_files})
  string(REGEX MATCHALL "(${_name})${_s}\\(([^()]*)\\)" _heads "${_code_${_k}}")
  foreach(_head ${_heads})
    if(NOT _head MATCHES "(ids|controls|Ids|Controls)${_s}(=[^,)]*)?[,)]")
      continue()
    endif()
    string(REGEX MATCH "^(${_name})${_s}\\((.*)\\)$" _ "${_head}")
    set(_function "${CMAKE_MATCH_1}")
    set(_parameters "${CMAKE_MATCH_2}")
    while(_parameters MATCHES "<[^<>]*>")
      string(REGEX REPLACE "<[^<>]*>" "" _parameters "${_parameters}")
    endwhile()
    string(REPLACE "," ";" _parameters "${_parameters}")
    set(_place 0)
    foreach(_parameter ${_parameters})
      string(REGEX REPLACE "=.*$" "" _parameter "${_parameter}")
      string(STRIP "${_parameter}" _parameter)
      if(_parameter MATCHES
         "^(const${_s})?[A-Za-z_][A-Za-z0-9_:]*(${_s}const)?[ \t\r\n&*]+(ids|controls|${_name}Ids|${_name}Controls)$")
        list(APPEND _list_takers "${_function}|${_place}")
      endif()
      math(EXPR _place "${_place} + 1")
    endforeach()
  endforeach()
  string(REGEX MATCHALL "std::vector${_s}<${_s}RecordFieldSpec${_s}>${_s}${_name}" _lists "${_code_${_k}}")
  foreach(_list ${_lists})
    string(REGEX REPLACE "^.*[^A-Za-z0-9_]" "" _list "${_list}")
    list(APPEND _field_lists "${_list}")
  endforeach()
  math(EXPR _k "${_k} + 1")
endforeach()
list(REMOVE_DUPLICATES _list_takers)
list(FILTER _list_takers EXCLUDE REGEX "^BindControlObjects[|]")
list(REMOVE_DUPLICATES _field_lists)
list(JOIN _field_lists "|" _field_lists)

# The head of a range-for up to its ":", the variable or binding third.
set(_head "(^|[^A-Za-z0-9_])for${_s}\\(${_s}(const${_s})?[A-Za-z_:<>, ]*[ \t\n&*]${_s}(${_name}|\\[[^]]*\\])${_s}:")

set(_bad "")
set(_n 0)
foreach(_file ${_all_files})
  file(RELATIVE_PATH _rel ${ROOT} ${_file})
  set(_index ${_n})
  set(_text "${_text_${_n}}")
  math(EXPR _n "${_n} + 1")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(${_calls})${_s}\\(${_s}${_number}[^\n;]*" _found "${_text}")
  string(REGEX MATCHALL "(\\.|->)(${_driver})${_s}\\(${_s}${_number}[^\n;]*" _driven "${_text}")
  list(APPEND _found ${_driven})
  string(REGEX MATCHALL "BindControlObjects${_s}\\([^{;]*{[^}]*}" _lists "${_text}")
  foreach(_list ${_lists})
    if(_list MATCHES "[{,]${_s}${_number}")
      list(APPEND _found "${_list}")
    endif()
  endforeach()

  # Id tables.
  set(_code "${_code_${_index}}")

  # A record's field list: RecordFieldSpec (or the file's name for it, as
  # in "using F = RecordFieldSpec") takes its id first, in a call or a row;
  # 0 is a line of no control.
  set(_record "RecordFieldSpec")
  string(REGEX MATCHALL "using${_s}${_name}${_s}=${_s}RecordFieldSpec${_s}@" _aliases "${_code}")
  foreach(_alias ${_aliases})
    string(REGEX REPLACE "^using${_s}(${_name}).*$" "\\1" _alias "${_alias}")
    string(APPEND _record "|${_alias}")
  endforeach()
  # An id call with the argument that follows it: _file_arg_call holds the
  # text before the argument.
  set(_file_arg_call "((^|[^A-Za-z0-9_])(${_calls}|${_record})|(\\.|->)(${_driver}))${_s}\\(${_s}")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_:.>])(${_record})([ \t\r\n]+${_name})?${_s}\\(${_s}${_table_number}[^\n@]*"
         _records "${_code}")
  list(APPEND _found ${_records})
  string(REGEX MATCHALL "(\\.|->)keyControl${_s}=${_s}${_table_number}[^\n@]*" _keys "${_code}")
  list(APPEND _found ${_keys})
  # Rows of the types whose places hold ids (_row_places_<n>, begun by
  # _row_start_<n>): a variable, an array or a list of them given in braces,
  # and a record's field list.
  string(REGEX REPLACE "(struct|class)([ \t\r\n]+)(${_name})" "\\1\\2_\\3" _typed "${_code}")
  # (Patterns with brackets are no list items: each has a variable.)
  set(_row_places_0 0)
  set(_row_start_0 "(^|[^A-Za-z0-9_:])(${_record})([ \t\r\n]+${_name})?${_s}(\\[[^]@]*\\]${_s})*=?${_s}{")
  set(_row_places_1 0)
  set(_row_start_1 "<${_s}(${_record})${_s}>${_s}(${_name}${_s})?=?${_s}{")
  set(_row_places_2 "0;1;2;3;4;5")
  set(_row_start_2 "(^|[^A-Za-z0-9_:])PlotExperimentLayout([ \t\r\n]+${_name})?${_s}=?${_s}{")
  set(_row_places_3 0)
  set(_row_start_3 "(\\.|->)(${_field_lists})(${_s}\\[[^]@]*\\])?${_s}(=|\\.${_s}(push_back|emplace_back)${_s}\\()${_s}{")
  if(NOT _field_lists)
    set(_row_start_3 "^$.")
  endif()
  foreach(_r RANGE 3)
    set(_places "${_row_places_${_r}}")
    set(_pattern "${_row_start_${_r}}")
    set(_rest "${_typed}")
    while(_rest MATCHES "${_pattern}")
      _skip_past("${_pattern}" _rest _match)
      # The braces the match opened, "{" to "}" ("" when they never close).
      _closing_brace("${_rest}" _close)
      set(_table "")
      if(NOT _close EQUAL -1)
        math(EXPR _close "${_close} + 1")
        string(SUBSTRING "${_rest}" 0 ${_close} _table)
        set(_table "{${_table}")
      endif()
      foreach(_place ${_places})
        _numbered_ids("${_table}" ${_place} _numbered)
        if(_numbered)
          string(REGEX REPLACE "{$" "" _match "${_match}")
          list(APPEND _found "${_match}${_numbered}")
          break()
        endif()
      endforeach()
    endwhile()
  endforeach()
  # An id list handed to a function that takes one.
  foreach(_taker ${_list_takers})
    string(REGEX REPLACE "[|].*$" "" _function "${_taker}")
    string(REGEX REPLACE "^.*[|]" "" _place "${_taker}")
    set(_rest "${_code}")
    set(_call_start "(^|[^A-Za-z0-9_])${_function}${_s}\\(")
    while(_rest MATCHES "${_call_start}")
      _skip_past("${_call_start}" _rest _match)
      _closing_paren("${_rest}" _close)
      if(_close EQUAL -1)
        break()
      endif()
      string(SUBSTRING "${_rest}" 0 ${_close} _call)
      _arguments("${_call}" _given)
      list(LENGTH _given _count)
      if(_place LESS _count)
        list(GET _given ${_place} _list)
        if(_list MATCHES "^{")
          _numbered_ids("${_list}" -1 _numbered)
          if(_numbered)
            list(APPEND _found "${_function}(... ${_numbered} ...)")
          endif()
        endif()
      endif()
    endwhile()
  endforeach()
  set(_walked "")  # name|column of each table walked or indexed by name
  set(_rest "${_code}")
  while(_rest MATCHES "${_head}")
    set(_variables "${CMAKE_MATCH_3}")
    _skip_past("${_head}" _rest _match)
    _closing_paren("${_rest}" _close)
    if(_close EQUAL -1)
      continue()
    endif()
    string(SUBSTRING "${_rest}" 0 ${_close} _source)
    math(EXPR _close "${_close} + 1")
    string(SUBSTRING "${_rest}" ${_close} 2000 _body)
    if(_body MATCHES "^${_s}{")
      string(REGEX MATCH "^[^}]*" _body "${_body}")
    else()
      string(REGEX MATCH "^[^@]*" _body "${_body}")
    endif()
    # The column the loop's id call takes: -1 for a plain variable.
    string(REGEX REPLACE "[][ \t\r\n]" "" _variables "${_variables}")
    string(REPLACE "," ";" _variables "${_variables}")
    list(LENGTH _variables _count)
    set(_column "")
    set(_k 0)
    foreach(_variable ${_variables})
      if(_body MATCHES "${_file_arg_call}${_variable}${_s}[,)+]")
        if(_count EQUAL 1)
          set(_column -1)
        else()
          set(_column ${_k})
        endif()
      elseif(_count EQUAL 1 AND _body MATCHES "${_file_arg_call}${_variable}${_s}(\\.|->)${_s}${_name}${_s}[,)+]")
        string(REGEX REPLACE "^.*[.>]${_s}(${_name})${_s}[,)+]$" "member:\\1" _column "${CMAKE_MATCH_0}")
      endif()
      math(EXPR _k "${_k} + 1")
    endforeach()
    if(_column STREQUAL "")
      continue()
    endif()
    string(STRIP "${_source}" _source)
    if(_source MATCHES "{")
      string(FIND "${_source}" "{" _brace)
      string(SUBSTRING "${_source}" ${_brace} -1 _table)
      _numbered_ids("${_table}" ${_column} _numbered)
      if(_numbered)
        list(APPEND _found "for (... : ${_numbered})")
      endif()
    elseif(_source MATCHES "^(${_name})${_s}(\\[|$)")
      list(APPEND _walked "${CMAKE_MATCH_1}|${_column}")
    endif()
  endwhile()
  string(REGEX MATCHALL "${_file_arg_call}${_name}(${_s}\\[[^]@]*\\])+${_s}[,)+]" _indexed "${_code}")
  foreach(_use ${_indexed})
    string(REGEX REPLACE "^.*\\(${_s}(${_name})${_s}\\[.*$" "\\1|-1" _use "${_use}")
    list(APPEND _walked "${_use}")
  endforeach()
  string(REGEX MATCHALL "${_file_arg_call}${_name}(${_s}\\[[^]@]*\\])+${_s}\\.${_s}${_name}${_s}[,)+]" _indexed
         "${_code}")
  foreach(_use ${_indexed})
    string(REGEX REPLACE "^.*\\(${_s}(${_name})${_s}\\[.*\\.${_s}(${_name})${_s}[,)+]$" "\\1|member:\\2" _use
                         "${_use}")
    list(APPEND _walked "${_use}")
  endforeach()
  string(REGEX MATCHALL "[^A-Za-z0-9_.>]${_name}(Ids|Controls)(${_s}\\[[^]@]*\\])*${_s}=?${_s}{" _named "${_code}")
  foreach(_use ${_named})
    string(REGEX REPLACE "^.(${_name})[^A-Za-z0-9_].*$" "\\1|-1" _use "${_use}")
    string(REGEX REPLACE "^.(${_name})$" "\\1|-1" _use "${_use}")
    list(APPEND _walked "${_use}")
  endforeach()
  list(REMOVE_DUPLICATES _walked)
  foreach(_use ${_walked})
    string(REGEX REPLACE "\\|.*$" "" _table_name "${_use}")
    string(REGEX REPLACE "^.*\\|" "" _column "${_use}")
    # Defined in the file; a table of the program's (kName, g_Name) that
    # is not may be defined in another file.
    set(_definition_pattern
        "(struct${_s}(${_name}${_s})?{[^{}]*}${_s}(const${_s})?|${_name}[ \t\r\n*&]+|>[ \t\r\n*&]*)${_table_name}(${_s}\\[[^]@]*\\])*${_s}=?${_s}{[^@]*")
    string(REGEX MATCHALL "${_definition_pattern}" _definitions "${_code}")
    set(_home "${_code}")
    set(_home_file "${_rel}")
    if(NOT _definitions AND _table_name MATCHES "^(k[A-Z]|g_)")
      set(_k 0)
      foreach(_other ${_all_files})
        string(REGEX MATCHALL "${_definition_pattern}" _definitions "${_code_${_k}}")
        if(_definitions)
          set(_home "${_code_${_k}}")
          file(RELATIVE_PATH _home_file ${ROOT} ${_other})
          break()
        endif()
        math(EXPR _k "${_k} + 1")
      endforeach()
    endif()
    foreach(_definition ${_definitions})
      set(_place "${_column}")
      if(_column MATCHES "^member:(.*)$")
        # The member's place in the table's struct: the one written in its
        # declaration, else the last one of that name before it.
        set(_member "${CMAKE_MATCH_1}")
        set(_fields "")
        if(_definition MATCHES "^struct${_s}(${_name}${_s})?{([^{}]*)}")
          _members("${CMAKE_MATCH_2}" _fields)
        elseif(_definition MATCHES "^(${_name})[ \t\r\n*&]")
          set(_type "${CMAKE_MATCH_1}")
          string(FIND "${_home}" "${_definition}" _at)
          string(SUBSTRING "${_home}" 0 ${_at} _before)
          if(_before MATCHES ".*struct${_s}${_type}${_s}{([^{}]*)}")
            _members("${CMAKE_MATCH_1}" _fields)
          else()
            set(_fields "${_members_${_type}}")
          endif()
        endif()
        list(FIND _fields "${_member}" _place)
        if(_place EQUAL -1)
          continue()
        endif()
      endif()
      string(FIND "${_definition}" "${_table_name}" _brace)
      string(SUBSTRING "${_definition}" ${_brace} -1 _table)
      string(FIND "${_table}" "{" _brace)
      string(SUBSTRING "${_table}" ${_brace} -1 _table)
      _numbered_ids("${_table}" ${_place} _numbered)
      if(_numbered)
        if(_home_file STREQUAL _rel)
          list(APPEND _found "table ${_table_name}: ${_numbered}")
        else()
          list(APPEND _found "table ${_table_name} of ${_home_file}: ${_numbered}")
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(_call ${_found})
    string(REGEX REPLACE "^[^A-Za-z]+" "" _call "${_call}")
    string(REGEX REPLACE "[ \t\r\n]+" " " _call "${_call}")
    list(APPEND _bad "${_rel}: ${_call}")
  endforeach()
endforeach()

if(_bad)
  list(JOIN _bad "\n  " _text)
  message(FATAL_ERROR "control ids written as numbers (name them: docs/ARCHITECTURE.md, step 3):\n  ${_text}")
endif()
