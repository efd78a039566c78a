# Standard output on a full disk: the lost plan is an output error.
"$@" > /dev/full
