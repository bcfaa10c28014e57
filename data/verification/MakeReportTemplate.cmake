# Writes "Report.rtf" from its readable source Report.rtf.in: every Cyrillic letter becomes its
# Windows-1251 escape (\'xx), so the template is 7-bit RTF that every word processor reads.
#   cmake -DSRC=Report.rtf.in -DOUT=Report.rtf -P MakeReportTemplate.cmake
file(READ "${SRC}" text)
# Windows-1251 holds А..я in one run from 0xC0, in the order of this list.
set(letters А Б В Г Д Е Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я
            а б в г д е ж з и й к л м н о п р с т у ф х ц ч ш щ ъ ы ь э ю я)
set(code 192)
foreach(letter IN LISTS letters)
  math(EXPR hex "${code}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 2 hex)
  string(REPLACE "${letter}" "\\'${hex}" text "${text}")
  math(EXPR code "${code} + 1")
endforeach()
foreach(pair IN ITEMS "Ё;a8" "ё;b8" "№;b9" "°;b0" "«;ab" "»;bb" "—;97" "–;96")
  list(GET pair 0 ch)
  list(GET pair 1 hex)
  string(REPLACE "${ch}" "\\'${hex}" text "${text}")
endforeach()
file(WRITE "${OUT}" "${text}")
