# The export's file name is taken by a folder, so it cannot be opened for writing.
mkdir pddl2pl.pl
