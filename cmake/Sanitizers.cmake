if(VORTELA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC's flow analysis reports uninitialised values inside the standard library (std::regex,
  # std::optional) under the sanitizers' instrumentation that the plain build does not see.
  add_compile_options(-Wno-maybe-uninitialized)
endif()
