# cmake -DSOURCE=… -DOUTPUT=… -DFILES=a;b -P KivoPageVersion.cmake: the service worker, its
# version the digest of the page's files, so that a new build replaces every cached file.
set(digests "")
foreach(file IN LISTS FILES)
  file(MD5 "${file}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(MD5 KIVO_PAGE_VERSION "${digests}")
configure_file("${SOURCE}" "${OUTPUT}" @ONLY)
