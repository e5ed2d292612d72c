function RunScript()
	WalkToPoint("customer", {x = "5400", y = "6300", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	RemoveBird("customer")
	AddLastAction()
end
