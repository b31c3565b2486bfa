; Nodelists for the node index: this week's list, plus a private link that
; no nodelist knows yet.
NODELISTMASKNUMERIC nodelist/NODELIST.*
ADDRESS 2:5020/999
