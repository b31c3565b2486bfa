Hello ~FN,

your message to ~DN at ~DA could not be delivered: that system is not in
the nodelist of ~N. Your message follows.

  From    : ~FN (~FA)
  To      : ~DN (~DA)
  Subject : ~HS
  Date    : ~HD

~BT
