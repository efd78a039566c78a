% A lamp and a switch whose position is unknown.
fluent on, up;
flip causes up if -up;
flip causes -up if up;
press causes on if up;
initially -on;
goal on;
