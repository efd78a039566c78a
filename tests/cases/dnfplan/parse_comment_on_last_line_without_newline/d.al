fluent a;
initially a;
goal a; % done