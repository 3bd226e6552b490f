# Fails when a file of the model tier includes a Qt header.
# Called with -DFILES=<;-list of sources and headers>.
foreach(f IN LISTS FILES)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt[A-Za-z]*/)")
  if(lines)
    message(FATAL_ERROR "model-tier file includes a Qt header: ${f}: ${lines}")
  endif()
endforeach()
