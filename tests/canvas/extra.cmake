# The drawing again on a dense screen: the offscreen platform then gives a device pixel ratio of 2.
add_test(NAME canvas/tst_docviewdrawing.dpr2 COMMAND tests_canvas tst_docviewdrawing)
set_tests_properties(canvas/tst_docviewdrawing.dpr2 PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_SCALE_FACTOR=2" TIMEOUT 600)

# The clipboard read by a second process, on a virtual X screen.
find_program(XVFB_RUN_FOR_CANVAS xvfb-run)
if(XVFB_RUN_FOR_CANVAS)
  add_test(NAME canvas/tst_docviewclipboard.xcb
    COMMAND ${XVFB_RUN_FOR_CANVAS} -a $<TARGET_FILE:tests_canvas> tst_docviewclipboard anotherProcessReadsTheClipboard)
  set_tests_properties(canvas/tst_docviewclipboard.xcb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8" TIMEOUT 600)
endif()

# The image-filter plug-in that tests/foundation builds, for the canvas's generated patterns.
sw_test_needs(tests_canvas tintwell_good)
target_compile_definitions(tests_canvas PRIVATE
  SW_TINTWELL_GOOD="${CMAKE_CURRENT_BINARY_DIR}/tintwell-good/Tintwell.so")
