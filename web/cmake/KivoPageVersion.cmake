# cmake -DSOURCE=… -DOUTPUT=… -DPAGE=… -DICONS=a;b -P KivoPageVersion.cmake: the service worker,
# its version the digest of every file of the page in PAGE, so that a new build replaces every
# cached file, and ICONS the page's icons it caches.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PAGE}" "${PAGE}/*")
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(digests "")
foreach(file IN LISTS files)
  file(MD5 "${PAGE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(MD5 KIVO_PAGE_VERSION "${digests}")
list(TRANSFORM ICONS PREPEND "'")
list(TRANSFORM ICONS APPEND "'")
list(JOIN ICONS ", " KIVO_PAGE_ICONS)
configure_file("${SOURCE}" "${OUTPUT}" @ONLY)
