# The review page's template, style and script become a source file
# (review_assets.cc), with the SHA-256 hashes of the style and the script in
# base64 for the page's Content-Security-Policy. They are hashed here, from
# the very bytes that are embedded, so the policy always allows exactly the
# script and the style that the program writes. CMake runs again when one of
# them changes.

# Sets `out` to the base64 form of the bytes written in hexadecimal in `hex`.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" hex_length)
  set(result "")
  set(i 0)
  while(i LESS hex_length)
    math(EXPR left "${hex_length} - ${i}")
    if(left GREATER_EQUAL 6)
      set(take 6)
    else()
      set(take ${left})
    endif()
    string(SUBSTRING "${hex}" ${i} ${take} group)
    # Pad the group to three bytes; the padding becomes '=' below.
    set(padded "${group}000000")
    string(SUBSTRING "${padded}" 0 6 padded)
    math(EXPR value "0x${padded}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 char)
      string(APPEND result "${char}")
    endforeach()
    if(take EQUAL 2)
      string(REGEX REPLACE "..$" "==" result "${result}")
    elseif(take EQUAL 4)
      string(REGEX REPLACE ".$" "=" result "${result}")
    endif()
    math(EXPR i "${i} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(review_dir ${CMAKE_CURRENT_SOURCE_DIR}/review)
foreach(asset page.html page.css page.js)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${review_dir}/${asset})
endforeach()
file(READ ${review_dir}/page.html REVIEW_TEMPLATE)
file(READ ${review_dir}/page.css REVIEW_STYLE)
file(READ ${review_dir}/page.js REVIEW_SCRIPT)
string(SHA256 style_hex "${REVIEW_STYLE}")
string(SHA256 script_hex "${REVIEW_SCRIPT}")
hex_to_base64(${style_hex} REVIEW_STYLE_HASH)
hex_to_base64(${script_hex} REVIEW_SCRIPT_HASH)
configure_file(${review_dir}/review_assets.cc.in ${CMAKE_CURRENT_BINARY_DIR}/review_assets.cc @ONLY)
