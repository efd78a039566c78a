# A symbolic link to itself cannot be opened, whoever runs the test.
ln -s d.al d.al
