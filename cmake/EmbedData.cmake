# tavrolin_embed_data(TARGET DATAFILE SCRIPT INC)
# Builds a data file into a library: at build time the CMake script SCRIPT turns
# data/DATAFILE into INC (cmake -DIN=... -DOUT=... -P SCRIPT), and TARGET's sources include it
# by name from a generated folder of TARGET's own. INC is made again whenever the data file or
# the script changes.
function(tavrolin_embed_data target datafile script inc)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(in ${CMAKE_SOURCE_DIR}/data/${datafile})
  add_custom_command(
    OUTPUT ${dir}/${inc}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${dir}/${inc} -P ${script}
    DEPENDS ${in} ${script}
    COMMENT "Embedding data/${datafile}")
  string(MAKE_C_IDENTIFIER "${target}_${inc}" stamp)
  add_custom_target(${stamp} DEPENDS ${dir}/${inc})
  add_dependencies(${target} ${stamp})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
