~HS

~BT
(posted by Vorelin ~V for ~FN)
