# Fails when a comment of our sources opens with a step number ("// 2. ..."): the order of the
# code says it, and a renumbered body would leave the numbers wrong.
# Called with -DROOT=<source folder>.
file(GLOB_RECURSE files "${ROOT}/platform/*.cpp" "${ROOT}/platform/*.h" "${ROOT}/core/*.cpp"
     "${ROOT}/core/*.h" "${ROOT}/traffic/*.cpp" "${ROOT}/traffic/*.h" "${ROOT}/console/*.cpp"
     "${ROOT}/console/*.h" "${ROOT}/graphs/*.cpp" "${ROOT}/graphs/*.h" "${ROOT}/app/*.cpp"
     "${ROOT}/app/*.h" "${ROOT}/fuzz/*.cpp")
set(found "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "//[ \t]*[0-9]+[.)][ \t]")
  if(lines)
    string(APPEND found "${f}: ${lines}\n")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "comments numbering steps:\n${found}")
endif()
