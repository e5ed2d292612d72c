function RunScript()
	MoveCameraToPoint("reza", {x = "3000", y = "3600", time = "2", canvScale = "0.5", delay = "0"})
	WalkToPoint("customer", {x = "1840", y = "3962", speed = "170", straight = "0", animation = "", skin = "", delay = "0"})
	RemoveBird("customer")
	ExcuteRepair("reza", {questId = "ch3_customer1_1", state = "complete", auto = "true"})
	AddLastAction()
end
