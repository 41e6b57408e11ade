# The windows core: dialogs and form views from templates, data exchange, message box,
# timers, control colours, and the seams that tests use.
target_sources(dovrek_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialog_units.h ${CMAKE_CURRENT_LIST_DIR}/dialog_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures.h ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.h ${CMAKE_CURRENT_LIST_DIR}/window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog.h ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_view.h ${CMAKE_CURRENT_LIST_DIR}/form_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_box.h ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_support.h ${CMAKE_CURRENT_LIST_DIR}/test_support.cpp)
