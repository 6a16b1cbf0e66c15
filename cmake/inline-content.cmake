# Writes the authored content as one document: DIR/game.json with each environment file it
# names written in its place. Usage: cmake -DDIR=content -DOUT=file.json -P cmake/inline-content.cmake
file(READ ${DIR}/game.json doc)
string(JSON count LENGTH "${doc}" environments)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON type TYPE "${doc}" environments ${i})
  if(type STREQUAL "STRING")
    string(JSON name GET "${doc}" environments ${i})
    file(READ ${DIR}/${name} environment)
    string(JSON doc SET "${doc}" environments ${i} "${environment}")
  endif()
endforeach()
file(WRITE ${OUT} "${doc}")
