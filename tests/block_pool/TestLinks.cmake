# The pool's own code, built into this program without the address sanitizer:
# under it the library's pools hand every slot to the general heap, so that
# the sanitizer sees pooled objects. Here the tests reach what a user's
# program runs: blocks and their pieces, huge pages and the helper thread.
target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src/platform/BlockPool.cpp")
if(STAVLIN_SANITIZE)
  target_compile_options(${target} PRIVATE -fno-sanitize=address)
endif()
