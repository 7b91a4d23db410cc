# The class layer's window tests that every backend runs, each with its own
# driver (window_driver_*.cpp).
set(CLASSLIB_WINDOW_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/click_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scaling_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp)
