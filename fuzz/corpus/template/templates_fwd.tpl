This message came in for the sysop of ~N on ~LA ~LOx ~LY4 at ~L0H:~L0M.
It follows, with its control lines shown as @ lines.

