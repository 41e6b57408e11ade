# The framework side of the window layer: frames, documents, menus, keys, control bars,
# profile and help viewer.
find_package(X11 REQUIRED)
target_sources(dovrek_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/profile.h ${CMAKE_CURRENT_LIST_DIR}/profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_text.h
  ${CMAKE_CURRENT_LIST_DIR}/menus.h ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_table.h ${CMAKE_CURRENT_LIST_DIR}/key_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_bars.h ${CMAKE_CURRENT_LIST_DIR}/control_bars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lock_keys_x11.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help.h ${CMAKE_CURRENT_LIST_DIR}/help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document.h ${CMAKE_CURRENT_LIST_DIR}/document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frames.h ${CMAKE_CURRENT_LIST_DIR}/frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_app.h ${CMAKE_CURRENT_LIST_DIR}/document_app.cpp)
target_link_libraries(dovrek_platform PRIVATE X11::X11 X11::Xkb)
