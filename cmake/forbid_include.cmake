# Fails when a file named in LIST (one path a line) includes HEADER. Run as
#   cmake -DHEADER=app/main_wnd.h -DLIST=files.txt -DSTAMP=out.stamp -P forbid_include.cmake
string(REPLACE "." "\\." pattern "${HEADER}")
file(STRINGS "${LIST}" files)
foreach(file IN LISTS files)
  file(STRINGS "${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${pattern}[\">]")
  if(hits)
    message(FATAL_ERROR "${file} includes ${HEADER}, which its layer may not include")
  endif()
endforeach()
file(TOUCH "${STAMP}")
