# Runs the layering check on the fixture tree, which breaks one rule of each kind, and fails
# unless the check refuses it and names every broken rule.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the layering check passed a tree that breaks its rules:\n${out}${err}")
endif()
set(expected
  "src/services must not include menus/"
  "src/gadgets: no layering rule"
  "src/level must not include world/"
  "src/platform/navigation must not include platform/physics/")
foreach(text ${expected})
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layering check did not report \"${text}\":\n${err}")
  endif()
endforeach()
# The files that keep to the rules are not reported.
foreach(text "Component.h" "level/Timer.h")
  string(FIND "${err}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layering check reported an allowed include (${text}):\n${err}")
  endif()
endforeach()
message(STATUS "layering check refuses the broken fixture")
