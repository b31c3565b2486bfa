~FN ~FA ~F3 ~DN ~DA ~D3 ~HS ~HD ~N ~V ~~
~LH:~L0M:~L0S ~LA ~LOx ~L0O ~LWx ~LYx ~LY2
~BT
~BK
~BC
