# Fails when a header declares process-wide static state that the reset registry does not
# know: a class with a mutable static data member must register its reset in the same
# header (static inline const bool registered_ = StaticState::Register(...)), so that
# StaticState::ResetAll brings every test back to a fresh process. Not counted: constants,
# weak single-instance references (Ref<>, null once their object is gone) and references
# that alias a field registered elsewhere.
file(GLOB_RECURSE headers ${ROOT}/src/*.h)
set(bad "")
foreach(f ${headers})
  file(STRINGS ${f} lines REGEX "^[ \t]*static[ \t].*;")
  set(mutable "")
  foreach(line ${lines})
    if(line MATCHES "static[ \t]+(inline[ \t]+)?(const|constexpr)[ \t]"
       OR line MATCHES "static[ \t]+(inline[ \t]+)?Ref<"
       OR line MATCHES "&[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*="
       OR line MATCHES "\\)[ \t]*(const[ \t]*)?(noexcept[ \t]*)?(override[ \t]*)?(\\{|;|=[ \t]*(0|default|delete))"
       OR line MATCHES "static_assert")
      continue()  # a constant, a weak reference, an alias, or a function
    endif()
    string(REPLACE ";" "" line "${line}")
    list(APPEND mutable "${line}")
  endforeach()
  if(mutable)
    file(STRINGS ${f} registers REGEX "StaticState::Register")
    if(NOT registers)
      file(RELATIVE_PATH rel ${ROOT} ${f})
      list(GET mutable 0 first)
      string(STRIP "${first}" first)
      list(APPEND bad "${rel}: static state without a reset in StaticState (${first})")
    endif()
  endif()
endforeach()
if(bad)
  foreach(line ${bad})
    message(NOTICE "${line}")
  endforeach()
  message(FATAL_ERROR "static state outside the reset registry")
endif()
message(STATUS "static state registered")
