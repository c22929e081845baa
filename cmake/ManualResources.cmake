# The manual page and its pictures, built into quarnello_lib as byte arrays: the
# program needs no files beside itself to show its manual. The page comes first,
# then the pictures in the order in which they are registered.
set(MANUAL_DIR ${CMAKE_SOURCE_DIR}/resources/manual)
set(MANUAL_FILES
  ${MANUAL_DIR}/manual.html
  ${MANUAL_DIR}/compare_off_small.png
  ${MANUAL_DIR}/csv_settings_small.png
  ${MANUAL_DIR}/data_comparer_small.png
  ${MANUAL_DIR}/data_import_small.png
  ${MANUAL_DIR}/data_sample_small.png
  ${MANUAL_DIR}/db_settings_small.png
  ${MANUAL_DIR}/default_field_settings_small.png
  ${MANUAL_DIR}/flat_file_settings_small.png
  ${MANUAL_DIR}/input_file_settings_small.png
  ${MANUAL_DIR}/master_link_small.png
  ${MANUAL_DIR}/virtual_column_small.png
  ${MANUAL_DIR}/quarnello_main_screen_small.png)
set(MANUAL_SOURCE ${CMAKE_BINARY_DIR}/generated/ManualFiles.cpp)
string(REPLACE ";" "|" manual_file_arg "${MANUAL_FILES}")
add_custom_command(
  OUTPUT ${MANUAL_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${MANUAL_SOURCE} -DHEADER=app/ManualFiles.h
          -DARRAY=manualFiles "-DFILES=${manual_file_arg}"
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
  DEPENDS ${MANUAL_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
  COMMENT "Embedding the manual and its pictures"
  VERBATIM)
target_sources(quarnello_lib PRIVATE ${MANUAL_SOURCE})

# The program that photographs the manual's pictures from the program's own windows
# (scripts/manual-pictures.sh runs it); built with everything else so that it keeps
# up with the windows it opens.
add_executable(manual_pictures ${CMAKE_SOURCE_DIR}/tools/manual_pictures/manual_pictures.cpp
                               ${CMAKE_SOURCE_DIR}/tools/manual_pictures/PointerAway.cpp)
target_link_libraries(manual_pictures PRIVATE quarnello_lib X11)
