# Standard output closed (>&-): the methods' files do not take its place,
# and the plan that cannot be printed is an output error.
"$@" >&-
